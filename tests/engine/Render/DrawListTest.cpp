#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Render/SceneDrawListBuilder.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace {

using Engine::BlendMode;
using Engine::Color;
using Engine::Color32;
using Engine::DrawList;
using Engine::GameObject;
using Engine::Material;
using Engine::Mesh;
using Engine::MeshRenderer;
using Engine::Screen;

// A camera ten units in front of the origin, looking along +z, showing ten units from top to bottom
// on a square screen of 1000 pixels: one world unit is 100 pixels, the origin is the screen's centre.
class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1000, 1000);
        GameObject* object = GameObject::Create("camera");
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        _camera = object->AddComponent<Engine::Camera>();
        _camera->SetOrthographicSize(5.0f);
        _box = Mesh::CreatePrimitive(Mesh::PrimitiveType::Box);
        _quad = Mesh::CreatePrimitive(Mesh::PrimitiveType::Quad);
        _red.SetColor({1, 0, 0, 1});
        _blue.SetColor({0, 0, 1, 1});
    }
    void TearDown() override {
        Engine::Scene::Active().Clear();
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    }

    MeshRenderer* Place(const std::string& name, Mesh& mesh, std::vector<Engine::Ref<Material>> materials,
                        glm::vec3 position) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(&mesh);
        renderer->SetMaterials(std::move(materials));
        return renderer;
    }
    const DrawList& Build() {
        _list.Clear(_camera->BackgroundColor());
        _builder.Build(*_camera, _list);
        return _list;
    }
    // The colour of every triangle drawn, in drawing order.
    std::vector<Color32> TriangleColors() const {
        std::vector<Color32> colors;
        for (size_t i = 0; i < _list.Vertices().size(); i += 3) {
            colors.push_back(_list.Vertices()[i].Color);
        }
        return colors;
    }

    Engine::Camera* _camera = nullptr;
    std::unique_ptr<Mesh> _box;
    std::unique_ptr<Mesh> _quad;
    Material _red;
    Material _blue;
    DrawList _list;
    Engine::SceneDrawListBuilder _builder;
};

TEST_F(DrawListTest, AFacingQuadLandsWhereTheCameraProjectsIt) {
    _builder.SetAmbient(1.0f);  // unshaded: the colour as authored
    Place("quad", *_quad, {&_red}, {1.0f, 0.0f, 0.0f});
    const DrawList& list = Build();
    ASSERT_EQ(list.TriangleCount(), 2u);
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_EQ(list.Commands()[0].VertexCount, 6u);
    EXPECT_EQ(list.Commands()[0].Blend, BlendMode::Opaque);
    glm::vec2 low(1e9f), high(-1e9f);
    for (const Engine::DrawVertex& v : list.Vertices()) {
        low = glm::min(low, v.Position);
        high = glm::max(high, v.Position);
        EXPECT_EQ(v.Color, Color32(255, 0, 0, 255));
    }
    EXPECT_NEAR(low.x, 550.0f, 1e-3f);
    EXPECT_NEAR(high.x, 650.0f, 1e-3f);
    EXPECT_NEAR(low.y, 450.0f, 1e-3f);
    EXPECT_NEAR(high.y, 550.0f, 1e-3f);
    EXPECT_EQ(list.ClearColor(), _camera->BackgroundColor());
}

// Of a box seen straight on, only the face towards the camera is drawn: the back faces away and the
// sides are seen edge-on. Turned, it shows the faces towards the camera, wherever it is mirrored.
TEST_F(DrawListTest, FacesTurnedAwayAreCulled) {
    MeshRenderer* box = Place("box", *_box, {&_red}, {0, 0, 0});
    EXPECT_EQ(Build().TriangleCount(), 2u);
    box->GetTransform().SetLocalEulerAngles({30.0f, 45.0f, 0.0f});
    EXPECT_EQ(Build().TriangleCount(), 6u);  // three faces
    box->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Build().TriangleCount(), 6u);
    Place("back of a quad", *_quad, {&_red}, {3, 0, 0})->GetTransform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(Build().TriangleCount(), 6u);
}

TEST_F(DrawListTest, WhatLiesOffTheScreenOrOutsideTheClipPlanesIsNotDrawn) {
    struct Case {
        const char* name;
        glm::vec3 position;
        size_t triangles;
    };
    const Case cases[] = {
        {"in view", {0, 0, 0}, 2},
        {"right of the screen", {6.0f, 0, 0}, 0},
        {"half off the top", {0, 5.0f, 0}, 2},
        {"below the screen", {0, -5.6f, 0}, 0},
        {"behind the camera", {0, 0, -12.0f}, 0},
        {"nearer than the near plane", {0, 0, -9.8f}, 0},
        {"beyond the far plane", {0, 0, 1000.0f}, 0},
    };
    for (const Case& c : cases) {
        MeshRenderer* quad = Place(c.name, *_quad, {&_red}, c.position);
        EXPECT_EQ(Build().TriangleCount(), c.triangles) << c.name;
        Engine::Scene::DestroyImmediate(&quad->GetGameObject());
    }
}

TEST_F(DrawListTest, DisabledRenderersAndInactiveObjectsDrawNothing) {
    MeshRenderer* first = Place("first", *_quad, {&_red}, {0, 0, 0});
    MeshRenderer* second = Place("second", *_quad, {&_blue}, {1, 0, 0});
    Place("no materials", *_quad, {}, {0, 1, 0});
    Place("no mesh", *_quad, {&_red}, {0, -1, 0})->SetMesh(nullptr);
    first->SetEnabled(false);
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(Build().TriangleCount(), 0u);
    second->GetGameObject().SetActive(true);
    EXPECT_EQ(Build().TriangleCount(), 2u);
}

// Painted back to front: far first, near last, opaque and see-through alike; a lower render queue
// (the ground) goes before everything, however near.
TEST_F(DrawListTest, TrianglesArePaintedByQueueThenFromFarToNear) {
    _builder.SetAmbient(1.0f);
    Material glass;
    glass.SetColor({0, 1, 0, 0.5f});
    glass.SetBlendMode(BlendMode::Transparent);
    Material ground;
    ground.SetColor({1, 1, 1, 1});
    ground.SetRenderQueue(Material::kBackgroundQueue);
    Place("near", *_quad, {&_red}, {0, 0, 0});
    Place("glass between", *_quad, {&glass}, {0.2f, 0, 2});
    Place("far", *_quad, {&_blue}, {0.4f, 0, 4});
    Place("ground", *_quad, {&ground}, {0, 0, -1});
    Build();
    const Color32 white(255, 255, 255, 255), blue(0, 0, 255, 255), green(0, 255, 0, 128), red(255, 0, 0, 255);
    EXPECT_EQ(TriangleColors(), (std::vector<Color32>{white, white, blue, blue, green, green, red, red}));
    // Runs of triangles join while the blend mode stays the same.
    ASSERT_EQ(_list.Commands().size(), 3u);
    EXPECT_EQ(_list.Commands()[0].VertexCount, 12u);
    EXPECT_EQ(_list.Commands()[1].Blend, BlendMode::Transparent);
    EXPECT_EQ(_list.Commands()[1].FirstVertex, 12u);
}

// A road tile keeps its own material and gets the active look painted over it: the extra material
// paints the mesh's last submesh again, after the first. A plain look over plain opaque colour is
// mixed into that colour (the same picture, without painting the tile twice); a textured one is
// painted on top.
TEST_F(DrawListTest, AnExtraMaterialPaintsTheMeshAgainOnTop) {
    _builder.SetAmbient(1.0f);
    Material glaze;
    glaze.SetColor({0, 0, 1, 0.5f});
    glaze.SetBlendMode(BlendMode::Transparent);
    Material glow;
    glow.SetColor({0, 1, 0, 0.5f});
    glow.SetBlendMode(BlendMode::Additive);
    struct Case {
        std::vector<Engine::Ref<Material>> Materials;
        std::vector<Color32> Expected;
    };
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    const std::vector<Case> cases = {
        {{&_red, &_blue}, {blue, blue}},
        {{&_red, &glaze}, {Color32(127, 0, 128, 255), Color32(127, 0, 128, 255)}},
        {{&_red, &glow}, {Color32(255, 128, 0, 255), Color32(255, 128, 0, 255)}},
        {{&_red, &glaze, &_blue}, {blue, blue}},
        {{&glaze, &_red}, {Color32(0, 0, 255, 128), Color32(0, 0, 255, 128), red, red}},
    };
    for (const Case& c : cases) {
        MeshRenderer* road = Place("road", *_quad, c.Materials, {0, 0, 0});
        Build();
        EXPECT_EQ(TriangleColors(), c.Expected);
        Engine::Scene::DestroyImmediate(&road->GetGameObject());
    }

    auto picture = Engine::Texture::Create(1, 1, Color::White());
    Material painted;
    painted.SetMainTexture(picture.get());
    Place("road", *_quad, {&_red, &painted}, {0, 0, 0});
    Build();
    EXPECT_EQ(TriangleColors(),
              (std::vector<Color32>{red, red, Color32(255, 255, 255, 255), Color32(255, 255, 255, 255)}));
}

TEST_F(DrawListTest, FacesAreShadedFlatFromOneLightAndEmissionIsAddedOnTop) {
    // The light falls straight along the view: the face towards the camera is fully lit; a face
    // turned edge-on to the light gets the ambient share only.
    _builder.SetLightDirection({0, 0, 1});
    _builder.SetAmbient(0.5f);
    MeshRenderer* facing = Place("facing", *_quad, {&_red}, {-2, 0, 0});
    MeshRenderer* slanted = Place("slanted", *_quad, {&_blue}, {2, 0, 0});
    slanted->GetTransform().SetLocalEulerAngles({0, 60, 0});
    Build();
    std::vector<Color32> colors = TriangleColors();
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_TRUE(std::count(colors.begin(), colors.end(), Color32(255, 0, 0, 255)) == 2);
    // cos 60° = 0.5 of the light: 0.5 + 0.5 × 0.5 = 0.75 of the blue.
    EXPECT_TRUE(std::count(colors.begin(), colors.end(), Color32(0, 0, 191, 255)) == 2);

    Material window;
    window.SetColor({0.2f, 0.2f, 0.2f, 1});
    window.SetEmission({0.5f, 0.4f, 0.0f, 1});
    facing->SetMainMaterial(&window);
    _builder.SetLightDirection({0, 0, -1});  // from behind: the face is in its own shadow
    Build();
    colors = TriangleColors();
    // 0.2 × 0.5 + emission.
    EXPECT_TRUE(std::count(colors.begin(), colors.end(), Color32(153, 128, 26, 255)) == 2);
}

TEST_F(DrawListTest, ParticlesAreSquaresFacingTheCamera) {
    GameObject* object = GameObject::Create("sparks");
    auto* system = object->AddComponent<Engine::ParticleSystem>();
    system->SetBursts({{0.0f, 3}});
    system->SetRateOverTime(0.0f);
    system->SetStartSpeed(0.0f);
    system->SetStartSize(0.5f);
    system->SetStartColor({1, 1, 0, 1});
    system->Play();
    system->Simulate(0.01f);
    ASSERT_EQ(system->ParticleCount(), 3);
    const DrawList& list = Build();
    ASSERT_EQ(list.TriangleCount(), 6u);
    EXPECT_EQ(list.Commands()[0].Blend, BlendMode::Transparent);
    glm::vec2 low(1e9f), high(-1e9f);
    for (size_t i = 0; i < 3; ++i) {
        low = glm::min(low, list.Vertices()[i].Position);
        high = glm::max(high, list.Vertices()[i].Position);
    }
    EXPECT_NEAR(high.x - low.x, 50.0f, 1e-3f);
    EXPECT_NEAR(high.y - low.y, 50.0f, 1e-3f);
}

}  // namespace
