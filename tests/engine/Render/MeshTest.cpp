/*
 * Feeds broken triangle lists to a mesh in both ways it can be made. Building one in code gives
 * null, while loading one from a file gives a mesh that keeps its vertices but has no triangles.
 * Either way an error is logged.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Mesh.h"
#include "engine/Resources/Resources.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Mesh;

TEST(MeshTest, RefusesTrianglesThatAreNotWholeOrNameNoVertex) {
    const std::vector<glm::vec3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_NE(Mesh::Create(three, {0, 1, 2}), nullptr);
    LogCapture log;
    EXPECT_EQ(Mesh::Create(three, {0, 1}), nullptr);
    // Three vertices allow indices 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(Mesh::Create(three, {0, 1, 3}), nullptr);
    EXPECT_EQ(Mesh::Create(three, {0, -1, 2}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "A mesh cannot be made"), 3);
}

TEST(MeshTest, AFileWithBrokenTrianglesDrawsNothingAndSaysWhichFile) {
    Testing::TempDir folder;
    const std::string previous = Engine::Application::AssetsPath();
    Engine::Application::SetAssetsPath(folder.Path().string());
    Engine::Resources::RegisterAssetType<Mesh>("Mesh");
    std::ofstream(folder / "Broken.json")
        << R"({"$type": "Mesh", "_vertices": [{"x": 0, "y": 0, "z": 0}], "_triangles": [0, 0, 5]})";
    LogCapture log;
    const Mesh* mesh = Engine::Resources::Load<Mesh>("Broken");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TriangleCount(), 0u);
    EXPECT_EQ(mesh->Vertices().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Mesh 'Broken': triangle index 5 at 2 names no vertex"), 1);
    Engine::Resources::UnloadAll();
    // The assets path outlives this test, so later tests need the old one back.
    Engine::Application::SetAssetsPath(previous);
}

}  // namespace
