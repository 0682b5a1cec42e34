/*
 * Checks the assets that drawing needs, from JSON file to renderer. The first test builds each
 * shape in code and examines its geometry. The fixture's tests mostly write small JSON files into
 * a temporary assets folder, load them by name and compare both the resulting object and the
 * logged errors. Bad data still gives an object, but one that draws nothing or falls back to a
 * plain look. The last tests put materials and renderers together in the active scene, which is
 * shared and therefore cleared after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <string>

#include "engine/Core/Log.h"
#include "engine/EngineTypes.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Material;
using Engine::Mesh;
using PrimitiveType = Engine::Mesh::PrimitiveType;

// Triangles are a flat list of vertex indices, three to a triangle: corner 1 of triangle 2 is
// entry 7, and its value picks the vertex. Nothing is range-checked here, so the caller must keep
// to whole triangles.
glm::vec3 Corner(const Mesh& mesh, int triangle, int corner) {
    return mesh.Vertices()[static_cast<size_t>(mesh.Triangles()[static_cast<size_t>(triangle * 3 + corner)])];
}

// Front faces wind clockwise seen from outside: with our left-handed axes their cross product points
// out. Every built-in shape must face outwards everywhere, or culling would eat its visible side.
TEST(MeshTest, PrimitivesFitTheUnitCubeAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        glm::vec3 outwardFrom;  // the shape's inside, or a point behind a flat shape
    };
    // The test direction runs from this point to each triangle. The quad's point lies behind it at
    // z = 1, so the quad passes only when it faces towards negative z.
    const Case cases[] = {
        {PrimitiveType::Box, {0, 0, 0}},       {PrimitiveType::Cylinder, {0, 0, 0}},
        {PrimitiveType::Sphere, {0, 0, 0}},    {PrimitiveType::Prism, {0, -0.2f, 0}},
        {PrimitiveType::Quad, {0, 0, 1}},      {PrimitiveType::Arrow, {0, -1, 0}},
        {PrimitiveType::Cone, {0, -0.25f, 0}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Mesh> mesh = Mesh::CreatePrimitive(c.type);
        SCOPED_TRACE(mesh->Name());
        // An empty list would pass the loop below without a single check, and a leftover index
        // would be dropped by the division by 3, so both end the test here.
        ASSERT_GT(mesh->Triangles().size(), 0u);
        ASSERT_EQ(mesh->Triangles().size() % 3, 0u);
        EXPECT_EQ(mesh->Normals().size(), mesh->Vertices().size());
        EXPECT_EQ(mesh->Uv().size(), mesh->Vertices().size());
        EXPECT_EQ(mesh->SubmeshCount(), 1);
        for (int axis = 0; axis < 3; ++axis) {
            // The small margin allows for rounding in computed corners, such as those on a circle.
            EXPECT_GE(mesh->BoundsMin()[axis], -0.5f - 1e-5f);
            EXPECT_LE(mesh->BoundsMax()[axis], 0.5f + 1e-5f);
        }
        const int triangles = static_cast<int>(mesh->Triangles().size() / 3);
        for (int t = 0; t < triangles; ++t) {
            const glm::vec3 a = Corner(*mesh, t, 0);
            const glm::vec3 b = Corner(*mesh, t, 1);
            const glm::vec3 d = Corner(*mesh, t, 2);
            const glm::vec3 facing = glm::cross(b - a, d - a);
            // A triangle without area has a zero cross product and so no direction to judge. It is
            // caught first to give the real reason.
            ASSERT_GT(glm::length(facing), 0.0f) << "triangle " << t << " has no area";
            // The triangle's centre minus the inside point leads outwards. A positive dot product
            // means that the face points less than 90 degrees away from that direction.
            EXPECT_GT(glm::dot(facing, (a + b + d) / 3.0f - c.outwardFrom), 0.0f)
                << "triangle " << t << " faces in";
        }
    }
    EXPECT_EQ(Mesh::PrimitiveFromName("Cylinder"), PrimitiveType::Cylinder);
    // Names must match in case: "box" is not "Box", and an unknown name gives None instead of
    // failing.
    EXPECT_EQ(Mesh::PrimitiveFromName("box"), PrimitiveType::None);
}

class RenderAssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::RegisterEngineTypes();
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
    }
    // Objects go before the assets they may use. The path is put back last, so the next test
    // starts from the folder that was set before.
    void TearDown() override {
        Engine::Scene::Active().Clear();
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }
    // Takes the path as Load does, without ".json". The folders are created first because a file
    // stream does not make them, and the temporary stream closes at the end of its statement, so
    // the text is complete on disk before anything loads it.
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = _folder / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    Testing::TempDir _folder;
    std::string _previousAssets;
};

TEST_F(RenderAssetsTest, ShippedPrimitivesLoadByName) {
    const std::filesystem::path shipped = std::filesystem::current_path() / "assets";
    if (!std::filesystem::is_directory(shipped / "Primitives")) {
        GTEST_SKIP() << "run from the source folder (as ctest does) to check the shipped assets";
    }
    // Replaces the temporary folder chosen in SetUp; TearDown still restores the path from before
    // both.
    Engine::Application::SetAssetsPath(shipped.string());
    LogCapture log;
    for (const char* name : {"Box", "Cylinder", "Sphere", "Quad", "Prism", "Arrow"}) {
        Mesh* mesh = Engine::Resources::Load<Mesh>(std::string("Primitives/") + name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(mesh->Triangles(), Mesh::CreatePrimitive(Mesh::PrimitiveFromName(name))->Triangles())
            << name;
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RenderAssetsTest, AuthoredMeshesAreCheckedAndBadOnesDrawNothing) {
    Write("Meshes/Tile",
          R"({"$type": "Mesh", "_vertices": [{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":1},{"x":1,"y":0,"z":1}],
                             "_triangles": [0, 1, 2], "_normals": [{"x":0,"y":1,"z":0}]})");
    Write("Meshes/Broken",
          R"({"$type": "Mesh", "_vertices": [{"x":0,"y":0,"z":0}], "_triangles": [0, 1, 7]})");
    Write("Meshes/Unknown", R"({"$type": "Mesh", "_primitive": "Teapot"})");
    LogCapture log;

    Mesh* tile = Engine::Resources::Load<Mesh>("Meshes/Tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Triangles().size(), 3u);
    // One normal cannot serve three vertices, so the normals are dropped while the triangle stays
    // usable.
    EXPECT_TRUE(tile->Normals().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "1 normals for 3 vertices"), 1);
    // The maximum is taken axis by axis: x reaches 1, y stays 0 and z reaches 1.
    EXPECT_EQ(tile->BoundsMax(), glm::vec3(1, 0, 1));

    Mesh* broken = Engine::Resources::Load<Mesh>("Meshes/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->Triangles().empty());
    // Both 1 and 7 are out of range for a single vertex. The error names the first, index 1 at
    // position 1 of the list.
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Mesh 'Meshes/Broken': triangle index 1 at 1 names no vertex of the 1"),
        1);

    Mesh* unknown = Engine::Resources::Load<Mesh>("Meshes/Unknown");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->Vertices().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "'Teapot' is not a built-in shape"), 1);
}

TEST_F(RenderAssetsTest, MaterialsLoadFromJsonAndBadBlendModesDrawOpaque) {
    Write("Materials/Glow", R"({"$type": "Material", "_color": {"r": 1, "g": 0.8, "b": 0.2, "a": 0.5},
                                "_blendMode": 2, "_emission": {"r": 0.3, "g": 0.3, "b": 0, "a": 1},
                                "_renderQueue": 1000})");
    Write("Materials/Odd", R"({"$type": "Material", "_blendMode": 7})");
    LogCapture log;
    Material* glow = Engine::Resources::Load<Material>("Materials/Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Color(), Engine::Color(1.0f, 0.8f, 0.2f, 0.5f));
    EXPECT_EQ(glow->BlendMode(), Engine::BlendMode::Additive);
    EXPECT_EQ(glow->Emission(), Engine::Color(0.3f, 0.3f, 0.0f, 1.0f));
    // The file's plain number 1000 is the background queue's value.
    EXPECT_EQ(glow->RenderQueue(), Material::kBackgroundQueue);
    EXPECT_EQ(glow->MainTexture(), nullptr);

    Material* odd = Engine::Resources::Load<Material>("Materials/Odd");
    ASSERT_NE(odd, nullptr);
    // The 7 matches no blend mode, so the material falls back to Opaque and the error names the
    // asset.
    EXPECT_EQ(odd->BlendMode(), Engine::BlendMode::Opaque);
    EXPECT_EQ(log.Count(LogLevel::Error, "Material 'Materials/Odd': blend mode 7"), 1);
}

TEST_F(RenderAssetsTest, RenderersSwapMaterialSlotsAndRefuseMissingOnes) {
    Material base;
    Material window;
    Material active;
    auto* renderer = Engine::GameObject::Create("window")->AddComponent<Engine::MeshRenderer>();
    EXPECT_EQ(renderer->MainMaterial(), nullptr);
    // With no slots yet, setting the main material creates the first one.
    renderer->SetMainMaterial(&base);
    EXPECT_EQ(renderer->MaterialCount(), 1);

    // A window with two materials keeps its frame and gets the window look in its second slot.
    renderer->SetMaterials({&base, &base});
    renderer->SetMaterial(1, &window);
    EXPECT_EQ(renderer->Materials()[0].Get(), &base);
    EXPECT_EQ(renderer->Materials()[1].Get(), &window);
    // Now that slots exist, only slot 0 is replaced and the second keeps its place.
    renderer->SetMainMaterial(&active);
    EXPECT_EQ(renderer->MainMaterial(), &active);
    EXPECT_EQ(renderer->MaterialCount(), 2);

    LogCapture log;
    // Two materials mean slots 0 and 1. Setting slot 2 does not grow the list; it logs an error
    // and changes nothing.
    renderer->SetMaterial(2, &window);
    EXPECT_EQ(renderer->MaterialCount(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Material slot 2 does not exist"), 1);
}

TEST_F(RenderAssetsTest, EnabledRenderersAreListedWhileTheyDraw) {
    auto* first = Engine::GameObject::Create("a")->AddComponent<Engine::MeshRenderer>();
    auto* second = Engine::GameObject::Create("b")->AddComponent<Engine::MeshRenderer>();
    auto* third = Engine::GameObject::Create("c")->AddComponent<Engine::MeshRenderer>();
    auto listed = [](const Engine::MeshRenderer* r) {
        const auto& all = Engine::MeshRenderer::Enabled();
        return std::find(all.begin(), all.end(), r) != all.end();
    };
    // A renderer leaves the list in two ways: its own switch is off, or its object is inactive.
    first->SetEnabled(false);
    second->GetGameObject().SetActive(false);
    EXPECT_FALSE(listed(first));
    EXPECT_FALSE(listed(second));
    EXPECT_TRUE(listed(third));
    second->GetGameObject().SetActive(true);
    Engine::Scene::DestroyImmediate(&third->GetGameObject());
    EXPECT_TRUE(listed(second));
    // The pointer to the destroyed renderer must not be used again, so the size shows that it is
    // gone: the first is still disabled and only the second remains.
    EXPECT_EQ(Engine::MeshRenderer::Enabled().size(), 1u);
}

}  // namespace
