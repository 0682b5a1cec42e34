/*
 * Checks the art and sound in the project's assets folder against what the code asks for by name.
 * The fixture registers the types and the SDL loaders, points the assets path at the project and
 * empties the resource cache, so each test starts by reading from disk. One test goes from sprite
 * keys to pictures, one from files on disk to loaded resources, and one loads the main scene and
 * measures its music. A LogCapture in each test also turns a logged message into a failure, even
 * where the load returned something.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Audio/AudioClip.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Sprite.h"
#include "engine/Resources/Resources.h"
#include "game/GameResources.h"
#include "game/GameTypes.h"
#include "platform/sdl/SdlAudioClip.h"
#include "platform/sdl/SdlImageLoader.h"
#include "tests/testing/Harness.h"

namespace {

using Engine::LogCapture;

// The pictures and sounds the game ships with, read by the real loaders.
class ShippedArtAndSoundTest : public ::testing::Test {
  protected:
    // Registration comes first because loading needs the types and loaders in place. The unload
    // comes last, so nothing cached under the previous assets path can answer for a file of the
    // project.
    void SetUp() override {
        Game::RegisterTypes();
        Platform::SdlImageLoader::Register();
        Platform::SdlAudioClip::RegisterLoader();
        // Read before the next line overwrites it, since the assets path is shared by the whole
        // process and TearDown has to put it back.
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(Testing::Harness::ProjectAssets().string());
        Engine::Resources::UnloadAll();
    }
    // Runs after a failed ASSERT too, so a test that stops early still leaves no project resources
    // or path behind for the next one.
    void TearDown() override {
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }

    // Every file of the extension under the assets subfolder, as asset paths ("Sprites/UI/star").
    static std::vector<std::string> AssetsIn(const std::string& folder, const std::string& extension) {
        // The order follows the directory walk and is unspecified, so callers should rely on the
        // contents and the count alone. A folder that doesn't exist throws instead of giving an
        // empty list.
        std::vector<std::string> paths;
        const std::filesystem::path root = Testing::Harness::ProjectAssets();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            // The comparison is exact and includes the dot: ".png" matches star.png but not
            // star.PNG.
            if (entry.path().extension() == extension) {
                // The path is made relative to the assets root, not to the folder, then loses its
                // extension: Sprites/UI/star.png under the root becomes "Sprites/UI/star", the
                // form Load takes.
                paths.push_back(std::filesystem::relative(entry.path(), root).replace_extension().string());
            }
        }
        return paths;
    }

  private:
    std::string _previousAssets;
};

TEST_F(ShippedArtAndSoundTest, EveryScreenPictureKeyHasItsOwnPicture) {
    LogCapture log;
    const Game::GameResources* resources = Game::GameResources::Instance();
    ASSERT_NE(resources, nullptr);
    for (const char* key : {"panel",
                            "button",
                            "buttonRound",
                            "close",
                            "settings",
                            "restart",
                            "fastForward",
                            "hand",
                            "star",
                            "star_grey",
                            "On",
                            "Off",
                            "reward",
                            "IconSoft",
                            "progressBack",
                            "progressFill",
                            "loading",
                            "music",
                            "sound",
                            "vibration",
                            "toast",
                            "tutorial_swipe",
                            "tutorial_goal",
                            "tutorial_lake",
                            "tutorial_mill",
                            "tutorial_loop",
                            "marker_house",
                            "marker_mill",
                            "marker_energy",
                            "marker_lake"}) {
        SCOPED_TRACE(key);
        const Engine::Sprite* sprite = resources->GetSprite(key);
        // An ASSERT here ends the whole test, so the keys after the first one without a picture go
        // unchecked.
        ASSERT_NE(sprite, resources->Placeholder());
        ASSERT_NE(sprite->GetTexture(), nullptr);
        EXPECT_GE(sprite->GetTexture()->Width(), 16);
        // Comparing the path catches a key wired to another key's picture: "star_grey" must come
        // from "Sprites/UI/star_grey", not from "Sprites/UI/star".
        EXPECT_EQ(sprite->Path(), std::string("Sprites/UI/") + key);
    }
    EXPECT_EQ(resources->Placeholder()->Path(), "Sprites/Placeholder")
        << "the placeholder is shipped art too";
    // Windows of several shapes share the panel; its corners keep their size through a 9-slice.
    EXPECT_EQ(resources->GetSprite("panel")->Border(), glm::vec4(96.0f));
    EXPECT_FALSE(resources->GetSprite("button")->HasBorder());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().Message;
}

TEST_F(ShippedArtAndSoundTest, EveryPictureAndSoundFileLoads) {
    const auto pictures = AssetsIn("Sprites", ".png");
    auto sounds = AssetsIn("Sounds", ".wav");
    const auto music = AssetsIn("Sounds", ".ogg");
    sounds.insert(sounds.end(), music.begin(), music.end());
    ASSERT_FALSE(pictures.empty());
    ASSERT_EQ(music.size(), 2u) << "the music and its quieter variant";
    // By now sounds holds both formats, 9 .wav and 2 .ogg files. Adding or removing a sound means
    // changing these counts.
    ASSERT_EQ(sounds.size(), 11u) << "two of music, four sounds of the UI and five of play";
    LogCapture log;
    for (const std::string& path : pictures) {
        EXPECT_NE(Engine::Resources::Load<Engine::Sprite>(path), nullptr) << path;
    }
    for (const std::string& path : sounds) {
        // The cast gives null both for a failed load and for a clip of another class, so the one
        // ASSERT below covers both.
        const auto* clip =
            dynamic_cast<Platform::SdlAudioClip*>(Engine::Resources::Load<Engine::AudioClip>(path));
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_GT(clip->Length(), 0.0f) << path;
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().Message;
}

TEST_F(ShippedArtAndSoundTest, TheMainSceneFindsEveryClipItsSoundPlayerNames) {
    LogCapture log;
    ASSERT_NE(Engine::Resources::LoadTemplate("Scenes/Main"), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().Message;
    // The music of play is long enough not to tire over a session, the music under a result window
    // long enough for a result to be read without hearing it come round; both short enough to stay
    // small files that decode quickly.
    const struct {
        const char* path;
        float shortest;
        // Both bounds are inclusive and in the unit of Length().
        float longest;
    } loops[] = {{"Sounds/Background", 60.0f, 120.0f}, {"Sounds/BackgroundQuiet", 15.0f, 30.0f}};
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.path);
        const Engine::AudioClip* music = Engine::Resources::Load<Engine::AudioClip>(loop.path);
        ASSERT_NE(music, nullptr);
        EXPECT_GE(music->Length(), loop.shortest);
        EXPECT_LE(music->Length(), loop.longest);
    }
}

}  // namespace
