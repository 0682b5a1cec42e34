/*
 * Tests the registry that maps keys to sprites and meshes, and the static helpers in front of it.
 * Each test writes its own GameResources.json and asset files into a temporary folder, which the
 * fixture makes the assets path, and then reads them through the normal loading code. The files
 * must be written before the first successful access, since the loaded registry stays in the
 * resource cache until TearDown empties it. Results are compared by pointer, because loading the
 * same path again gives the same object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/Sprite.h"
#include "engine/Resources/Resources.h"
#include "game/Enums/GameParamType.h"
#include "game/GameResources.h"
#include "game/GameResourcesTools.h"
#include "game/GameTypes.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Game::GameResources;
using Game::GameResourcesTools;

// Pictures in these tests are files of this extension: a 2 × 2 green sprite each, which stands in for
// the PNG loader of the platform layer.
constexpr const char* kPictureExtension = "testpicture";

class GameResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game::RegisterTypes();
        // The loader ignores both arguments, so a picture file can be empty; it only has to exist.
        // The sprite is released and wrapped again because the loader hands over ownership as the
        // base type Asset.
        Engine::Resources::RegisterFileLoader(kPictureExtension, [](const std::string&, std::string&) {
            return std::unique_ptr<Engine::Asset>(
                Engine::Sprite::Create(Engine::Texture::Create(2, 2, Engine::Color(0, 1, 0))).release());
        });
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
    }

    // The assets path and the loaded assets are shared by the whole process. Without this, the
    // next test would meet this test's registry and a folder that is no longer its own.
    void TearDown() override {
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }

    void Write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = _folder / file;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded right after.
        std::ofstream(path) << text;
    }
    void WritePicture(const std::string& path) const { Write(path + "." + kPictureExtension, ""); }
    // The rows go inside the brackets, separated by commas that the caller supplies. The extra
    // text follows the closing bracket, so it must begin with its own comma.
    void WriteResources(const std::string& sprites, const std::string& extra = "") const {
        Write("GameResources.json",
              R"({"$type": "GameResources", "_spritesData": [)" + sprites + "]" + extra + "}");
    }
    // Row("On", "Sprites/On") gives {"Key": "On", "Value": {"asset": "Sprites/On"}}. The path has
    // no extension, as in Load.
    static std::string Row(const std::string& key, const std::string& path) {
        return R"({"Key": ")" + key + R"(", "Value": {"asset": ")" + path + R"("}})";
    }
    static Engine::Sprite* Picture(const std::string& path) {
        return Engine::Resources::Load<Engine::Sprite>(path);
    }

    Testing::TempDir _folder;
    std::string _previousAssets;
};

TEST_F(GameResourcesTest, FindsTheFirstRowOfAnExactKeyAndElseThePlaceholder) {
    WritePicture("Sprites/On");
    WritePicture("Sprites/OnAgain");
    WritePicture("Sprites/IconSoft");
    WriteResources(Row("On", "Sprites/On") + "," + Row("On", "Sprites/OnAgain") + "," +
                   Row("Soft", "Sprites/IconSoft"));
    const GameResources* resources = GameResources::Instance();
    ASSERT_NE(resources, nullptr);

    EXPECT_EQ(resources->GetSprite("On"), Picture("Sprites/On"));
    // Keys are case-sensitive: "on" does not find the row "On".
    EXPECT_EQ(resources->GetSprite("on"), resources->Placeholder());
    EXPECT_EQ(resources->GetSprite("Nothing"), resources->Placeholder());
    EXPECT_EQ(GameResourcesTools::GetSprite("On"), Picture("Sprites/On"));

    LogCapture log;
    // The enum value is looked up by its name, so Soft finds the row with the key "Soft".
    EXPECT_EQ(GameResourcesTools::GetSprite(Game::Enums::GameParamType::Soft), Picture("Sprites/IconSoft"));
    EXPECT_EQ(log.Count(LogLevel::Debug, "Soft"), 1);
}

TEST_F(GameResourcesTest, ASpriteThatDoesNotLoadIsReportedOnceWithItsKeyAndShowsThePlaceholder) {
    WritePicture("Sprites/On");
    Write("Meshes/Box.json", R"({"$type": "Mesh", "_vertices": [], "_triangles": []})");
    // One good row and four that fail in different ways: a missing file, an asset of another type,
    // a row without a value, and a row that names the registry itself, which is being loaded at
    // that moment.
    WriteResources(Row("On", "Sprites/On") + "," + Row("Off", "Sprites/Off") + "," +
                   Row("star", "Meshes/Box") + R"(, {"Key": "star_grey"}, )" +
                   Row("IconSoft", "GameResources"));
    LogCapture log;
    const GameResources* resources = GameResources::Instance();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->GetSprite("Off"), resources->Placeholder());
    EXPECT_EQ(resources->GetSprite("Off"), resources->Placeholder());
    EXPECT_EQ(resources->GetSprite("star"), resources->Placeholder());
    EXPECT_EQ(resources->GetSprite("star_grey"), resources->Placeholder());
    EXPECT_EQ(resources->GetSprite("On"), Picture("Sprites/On"));

    EXPECT_EQ(resources->GetSprite("IconSoft"), resources->Placeholder());

    // Four bad rows give four errors although "Off" was asked for twice. The "no such asset" below
    // is the reason within the message for "Off", not a fifth error.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_EQ(log.Count(LogLevel::Error, "the sprite for the key \"Off\" did not load"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no such asset"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Meshes/Box' is no sprite"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"star_grey\" did not load (the row names none)"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"IconSoft\" did not load (the row names the registry itself)"), 1);
}

TEST_F(GameResourcesTest, TheBuiltInPlaceholderIsAnOpaqueCheckerNoArtLooksLike) {
    WriteResources("");
    const Engine::Sprite* placeholder = GameResources::Instance()->Placeholder();
    ASSERT_NE(placeholder, nullptr);
    const Engine::Texture* texture = placeholder->GetTexture();
    ASSERT_NE(texture, nullptr);
    std::set<std::uint32_t> colours;
    for (const Engine::Color32 pixel : texture->Pixels32()) {
        EXPECT_EQ(pixel.a, 255);
        // Packs the colour as 0xRRGGBB: red 255, green 0, blue 255 becomes 0xFF00FF. The set then
        // shows that magenta and white are the only two colours.
        colours.insert(static_cast<std::uint32_t>(pixel.r) << 16 | pixel.g << 8 | pixel.b);
    }
    EXPECT_EQ(colours, (std::set<std::uint32_t>{0xFF00FF, 0xFFFFFF}));
    EXPECT_EQ(texture->Filter(), Engine::Texture::FilterMode::Point);  // crisp squares at any size
}

TEST_F(GameResourcesTest, AnAuthoredPlaceholderTakesThePlaceOfTheBuiltInOne) {
    WritePicture("Sprites/Missing");
    WriteResources("", R"(, "_placeholder": {"asset": "Sprites/Missing"})");
    // No row exists at all, so any key leads to the placeholder.
    EXPECT_EQ(GameResourcesTools::GetSprite("anything"), Picture("Sprites/Missing"));
}

TEST_F(GameResourcesTest, FindsMeshesByKeyAndElseAClosedCube) {
    Write("Meshes/Arrow.json",
          R"({"$type": "Mesh", "_vertices": [{"x": 0, "y": 0, "z": 0}, {"x": 1, "y": 0, "z": 0},
              {"x": 0, "y": 1, "z": 0}], "_triangles": [0, 1, 2]})");
    WriteResources("", R"(, "_meshData": [{"Key": "Arrow", "Value": {"asset": "Meshes/Arrow"}}])");
    const Engine::Mesh* arrow = GameResourcesTools::GetMesh("Arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow, Engine::Resources::Load<Engine::Mesh>("Meshes/Arrow"));
    EXPECT_EQ(arrow->TriangleCount(), 1u);

    const Engine::Mesh* cube = GameResourcesTools::GetMesh("arrow");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube, GameResources::Instance()->MeshPlaceHolder());
    ASSERT_EQ(cube->TriangleCount(), 12u);
    // Every face is wound to face outwards, so the cube is drawn from every side.
    const auto& v = cube->Vertices();
    const auto& t = cube->Triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 a = v[static_cast<std::size_t>(t[i])];
        const glm::vec3 b = v[static_cast<std::size_t>(t[i + 1])];
        const glm::vec3 c = v[static_cast<std::size_t>(t[i + 2])];
        // The cross product is the normal given by the winding, and the average of the corners
        // points from the origin to the triangle. A positive dot product means the normal faces
        // away from the origin, which is outwards only for a cube around the origin. For a top
        // face at z = 0.5 with normal (0, 0, 1) it is 0.5; reversed winding gives -0.5.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
    }
}

TEST_F(GameResourcesTest, WithoutTheAssetThereIsNothingAndEveryAccessTriesAgain) {
    {
        LogCapture log;
        EXPECT_EQ(GameResourcesTools::GetSprite("On"), nullptr);
        EXPECT_EQ(GameResourcesTools::GetMesh("Arrow"), nullptr);
        // Two failed accesses leave one error in the log, although each of them looks for the
        // asset again.
        EXPECT_EQ(log.Count(LogLevel::Error, "GameResources"), 1);
    }
    WriteResources("");
    // The new registry has no row for "On", so this is the placeholder; getting anything but null
    // shows that the earlier failure was not remembered.
    EXPECT_NE(GameResourcesTools::GetSprite("On"), nullptr);
}

}  // namespace
