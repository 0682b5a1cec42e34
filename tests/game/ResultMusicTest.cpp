#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Audio/AudioSource.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "game/Enums/GameEvents.h"
#include "game/GameSettings.h"
#include "game/Model/GameModel.h"
#include "game/Model/SwipeType.h"
#include "tests/testing/Harness.h"
#include "tests/testing/RecordingAudioBackend.h"

namespace {

using Game::GameEvents;
using Game::GameSettings;
using Game::Model::GameModel;
using Game::Model::SwipeType;
using Testing::Harness;
using Testing::RecordingAudioBackend;

constexpr int kLevelFrames = 60 * 60;
const std::string kLevelMusic = "Play Music Background loop=1 mute=0 volume=0.6";
const std::string kResultMusic = "Play Music BackgroundQuiet loop=1 mute=0 volume=0.6";

int Count(const RecordingAudioBackend& backend, const std::string& call) {
    return static_cast<int>(std::count(backend.Calls().begin(), backend.Calls().end(), call));
}

// The music started, in order.
std::vector<std::string> MusicStarts(const RecordingAudioBackend& backend) {
    std::vector<std::string> starts;
    std::copy_if(backend.Calls().begin(), backend.Calls().end(), std::back_inserter(starts),
                 [](const std::string& call) { return call.rfind("Play Music ", 0) == 0; });
    return starts;
}

bool MusicPlays() {
    return Engine::Scene::Active().Find("Music")->GetComponent<Engine::AudioSource>()->IsPlaying();
}

bool ResultWindowOpened(Harness& game) {
    return !game.Screens().CompleteOpenedAt.empty() || !game.Screens().FailedOpenedAt.empty();
}

// Plays level 1 with the swipe to its result window (forward wins it, right loses it), recording
// from the swipe on.
void PlayToTheResultWindow(Harness& game, RecordingAudioBackend& backend, SwipeType swipe) {
    ASSERT_TRUE(game.WaitForJunction());
    backend.ClearCalls();
    game.Swipe(swipe);
    ASSERT_TRUE(game.StepUntil(
        [&] { return game.Count(GameEvents::LevelComplete) + game.Count(GameEvents::LevelFail) == 1; },
        kLevelFrames));
    // The level's end sounds its jingle over the music of play; the softer music comes with the window.
    if (!ResultWindowOpened(game)) {
        EXPECT_EQ(Count(backend, kResultMusic), 0);
    }
    ASSERT_TRUE(game.StepUntil([&] { return ResultWindowOpened(game); }, kLevelFrames));
}

TEST(ResultMusic, TheResultWindowsPlayTheSofterMusicAndTheLevelAfterBringsBackTheMusicOfPlay) {
    const struct {
        const char* name;
        SwipeType swipe;
        void (GameModel::*button)();  // what the window's button does
        std::int32_t levelAfter;
    } cases[] = {
        {"won", SwipeType::Forward, &GameModel::NextLevel, 2},
        {"lost", SwipeType::Right, &GameModel::RestartLevel, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingAudioBackend backend;  // before the game, to hear it from its first frame
        Harness game;
        ASSERT_TRUE(game.Load());
        PlayToTheResultWindow(game, backend, c.swipe);
        EXPECT_EQ(MusicStarts(backend), std::vector<std::string>{kResultMusic});
        EXPECT_TRUE(MusicPlays());

        // Behind the window the level plays on; the music stays as it is.
        game.Step(300);
        EXPECT_EQ(MusicStarts(backend).size(), 1u);

        backend.ClearCalls();
        (*game.GameModel().*c.button)();
        EXPECT_EQ(game.GameModel()->LevelNumber(), c.levelAfter);
        EXPECT_EQ(MusicStarts(backend), std::vector<std::string>{kLevelMusic})
            << "the music of play, from its top";

        // A restart in the middle of play leaves the music going.
        game.Step(60);
        backend.ClearCalls();
        game.GameModel()->RestartLevel();
        game.Step(60);
        EXPECT_TRUE(MusicStarts(backend).empty());
        EXPECT_TRUE(MusicPlays());
    }
}

TEST(ResultMusic, MusicSwitchedOnUnderAResultWindowIsTheSofterMusic) {
    RecordingAudioBackend backend;
    Harness game;
    ASSERT_TRUE(game.Load());
    GameSettings::Instance().SetMuteMusic(true);
    PlayToTheResultWindow(game, backend, SwipeType::Right);
    EXPECT_TRUE(MusicStarts(backend).empty()) << "muted music starts nothing";
    // Muted, the music of play went on silently; switched on, the window's music takes over.
    GameSettings::Instance().SetMuteMusic(false);
    EXPECT_EQ(MusicStarts(backend), std::vector<std::string>{kResultMusic});

    backend.ClearCalls();
    game.GameModel()->RestartLevel();
    EXPECT_EQ(MusicStarts(backend), std::vector<std::string>{kLevelMusic});
}

}  // namespace
