/*
 * Runs the shipped game in the test harness and checks which calls reach the audio backend, where
 * a recorder keeps each one as a line of text. A test loads the game, clears the record where
 * earlier sounds would get in the way, then taps the HUD's restart button or flips a switch in
 * GameSettings and counts the exact lines that follow. Mute states are read from the Music and
 * Effects sources of the active scene. The last test brings its own store, because its mute switch
 * must already be saved when the game starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio/AudioSource.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "engine/UI/RectTransform.h"
#include "game/GameSettings.h"
#include "game/UI/HUD/HUD.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"
#include "tests/testing/RecordingAudioBackend.h"

namespace {

using Game::GameSettings;

// The sound player of the shipped scene, heard through a recording backend while the real game loads
// and is played.
class GameSoundsInGameTest : public ::testing::Test {
  protected:
    int Count(const std::string& call) const {
        const auto& calls = _backend.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    static Engine::AudioSource& Source(const char* name) {
        return *Engine::Scene::Active().Find(name)->GetComponent<Engine::AudioSource>();
    }
    void TapRestart() {
        const Engine::Component& button = *Korvel::UI::GameUI::Get<Game::UI::HUD::HUD>()->RestartButton();
        const auto corners = dynamic_cast<Engine::RectTransform&>(button.GetTransform()).WorldCorners();
        // Corners 0 and 2 are diagonally opposite, so half their sum is the button's centre: (100,
        // 40) and (300, 100) give (200, 70).
        _game.Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    }

    // Installed before the game starts, so it hears everything from the first frame.
    Testing::RecordingAudioBackend _backend;
    // Members are destroyed in reverse order, so the game goes before the backend that records it;
    // keep it declared last.
    Testing::Harness _game;
};

TEST_F(GameSoundsInGameTest, TheMusicStartsWithLoadingAndWindowsChimeAsTheyOpenAndClose) {
    _game.Step();
    EXPECT_EQ(Count("Play Music Background loop=1 mute=0 volume=0.6"), 1);
    ASSERT_TRUE(_game.Load());
    std::vector<std::string> effects;
    for (const std::string& call : _backend.Calls()) {
        // A backward search from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (call.rfind("OneShot ", 0) == 0) {
            effects.push_back(call);
        }
    }
    // The loading window opens, then the HUD with the models; the loading window closes last.
    EXPECT_EQ(effects, (std::vector<std::string>{"OneShot Effects Open x1", "OneShot Effects Open x1",
                                                 "OneShot Effects Close x1"}));
    EXPECT_TRUE(Source("Music").IsPlaying());
    EXPECT_EQ(Count("Play Music Background loop=1 mute=0 volume=0.6"), 1) << "the music starts once";
}

TEST_F(GameSoundsInGameTest, AButtonClickPlaysTheClickAndMutedSoundsPlayNothing) {
    ASSERT_TRUE(_game.Load());
    _backend.ClearCalls();
    TapRestart();
    EXPECT_EQ(Count("OneShot Effects ButtonClick x1"), 1);

    GameSettings::Instance().SetMuteSound(true);
    EXPECT_TRUE(Source("Effects").Mute());
    _backend.ClearCalls();
    TapRestart();
    // Thirty more frames let a late click sound show up before zero is asserted.
    _game.Step(30);
    EXPECT_EQ(Count("OneShot Effects ButtonClick x1"), 0);
}

TEST_F(GameSoundsInGameTest, MutingTheMusicMutesWhatPlaysAtOnce) {
    ASSERT_TRUE(_game.Load());
    _backend.ClearCalls();
    GameSettings::Instance().SetMuteMusic(true);
    EXPECT_EQ(Count("Refresh Music loop=1 mute=1 volume=0.6"), 1);
    EXPECT_TRUE(Source("Music").Mute());
    EXPECT_TRUE(Source("Music").IsPlaying()) << "muted, not stopped: it comes back where it is";
    EXPECT_FALSE(Source("Effects").Mute());

    GameSettings::Instance().SetMuteMusic(false);
    EXPECT_FALSE(Source("Music").Mute());
}

TEST(GameSoundsStartTest, MusicMutedInTheSavedSettingsStartsOnlyWhenSwitchedOn) {
    Testing::RecordingAudioBackend backend;
    Engine::MemoryKeyValueStore store;
    store.SetString(GameSettings::KEY, R"({"_muteMusic":true,"_muteSound":false,"_vibration":false})");
    Testing::Harness game(store);
    ASSERT_TRUE(game.Load());
    // This has to be the backend's live list and not a copy, since the counts after the switches
    // change read it again through the same reference.
    const auto& calls = backend.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("Play ", 0) == 0; }),
              0);
    EXPECT_GT(std::count(calls.begin(), calls.end(), "OneShot Effects Open x1"), 0) << "effects still sound";

    GameSettings::Instance().SetMuteMusic(false);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Play Music Background loop=1 mute=0 volume=0.6"), 1);
    GameSettings::Instance().SetMuteSound(true);
    // The count spans the whole run, so a second start of the music would make it 2.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Play Music Background loop=1 mute=0 volume=0.6"), 1)
        << "music that plays is not started again";
}

}  // namespace
