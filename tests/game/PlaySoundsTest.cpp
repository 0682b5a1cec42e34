/*
 * Plays level 1 against a recording audio backend and checks the effects and vibrations of a won,
 * a lost and a muted level, and the throttling of a repeated effect. Play swipes and steps the
 * game to its end; after the swipe and each step, Note moves new backend calls into a list of
 * effects with their frames, which Count and FramesOf then query. An effect gets the frame current
 * when Note reads it, so a Note skipped between steps would date effects too late.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Enums/GameEvents.h"
#include "game/GameSettings.h"
#include "game/GameSounds.h"
#include "game/Model/GameModel.h"
#include "game/Model/SwipeType.h"
#include "game/Model/VibratorModel.h"
#include "tests/testing/Harness.h"
#include "tests/testing/RecordingAudioBackend.h"

namespace {

using Game::GameEvents;
using Game::GameSettings;
using Game::Model::SwipeType;
using Game::Model::VibratorModel;

// Bounds the wait at about a minute of play, so a level that never ends fails the check in Play
// instead of hanging.
constexpr int kLevelFrames = 60 * 60;

// Level 1 played through a recording audio backend: forward wins it (the house, then the lake),
// right loses it (the lake fills first).
class PlaySoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(_game.Load());
        // The recorded vibrations are static and outlive a fixture, so they are cleared on both
        // sides of each test.
        VibratorModel::ClearCalls();
    }
    void TearDown() override { VibratorModel::ClearCalls(); }

    // Plays level 1 with the swipe to its end, frame by frame, noting the frame of every effect.
    void Play(SwipeType swipe) {
        // A failed ASSERT leaves only Play; the calling test runs on.
        ASSERT_TRUE(_game.WaitForJunction());
        _backend.ClearCalls();
        _game.Swipe(swipe);
        Note();
        for (int frame = 0; frame < kLevelFrames && Ended() == 0; ++frame) {
            _game.Step();
            Note();
        }
        // Exactly one end event: 0 means the frames ran out, 2 that the level was both won and
        // lost.
        ASSERT_EQ(Ended(), 1);
    }
    int Ended() const { return _game.Count(GameEvents::LevelComplete) + _game.Count(GameEvents::LevelFail); }
    void Note() {
        const auto& calls = _backend.Calls();
        for (; _seen < calls.size(); ++_seen) {
            if (calls[_seen].rfind("OneShot Effects ", 0) == 0) {
                // The prefix is 16 characters long, so "OneShot Effects Swipe x1" is kept as
                // "Swipe x1".
                _effects.push_back({calls[_seen].substr(16), _game.Frame()});
            }
        }
    }
    int Count(const std::string& effect) const {
        return static_cast<int>(std::count_if(_effects.begin(), _effects.end(), [&](const Heard& heard) {
            return heard.Effect == effect + " x1";
        }));
    }
    std::vector<int> FramesOf(const std::string& effect) const {
        std::vector<int> frames;
        for (const Heard& heard : _effects) {
            if (heard.Effect == effect + " x1") {
                frames.push_back(heard.Frame);
            }
        }
        return frames;
    }

    struct Heard {
        std::string Effect;
        int Frame;
    };
    Testing::RecordingAudioBackend _backend;
    Testing::Harness _game;
    std::vector<Heard> _effects;
    // Index of the first backend call not yet noted; clearing the backend's calls does not reset
    // it.
    std::size_t _seen = 0;
};

TEST_F(PlaySoundsTest, AWonLevelSoundsTheSwipeTheGoalsAndTheJingleAndBuzzesForEachGoal) {
    GameSettings::Instance().SetVibration(true);
    Play(SwipeType::Forward);
    EXPECT_EQ(Count("Swipe"), 1);
    EXPECT_EQ(Count("GoalComplete"), 2) << "the house and the lake";
    EXPECT_EQ(Count("LevelWon"), 1);
    EXPECT_EQ(Count("LevelLost"), 0);
    EXPECT_EQ(VibratorModel::Calls(),
              (std::vector<VibratorModel::Call>{{"vibrate", {Game::Model::GameModel::kGoalCompletedBuzz}},
                                                {"vibrate", {Game::Model::GameModel::kGoalCompletedBuzz}}}));

    // Units ticked into the goals, never two within 80 ms of play.
    const std::vector<int> ticks = FramesOf("UnitEnter");
    // Without enough ticks the loop below would pass having compared little or nothing.
    ASSERT_GT(ticks.size(), 3u);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(static_cast<float>(ticks[i] - ticks[i - 1]) * Testing::Harness::kFrameTime, 0.08f)
            << "ticks " << i - 1 << " and " << i;
    }
}

TEST_F(PlaySoundsTest, ALostLevelSoundsItsLossAndASwipeWithoutAnArrowSoundsNothing) {
    GameSettings::Instance().SetVibration(false);
    ASSERT_TRUE(_game.WaitForJunction());
    _backend.ClearCalls();
    _game.Swipe(SwipeType::Left);  // level 1 has no left
    Note();
    EXPECT_EQ(Count("Swipe"), 0);
    Play(SwipeType::Right);
    EXPECT_EQ(Count("Swipe"), 1);
    EXPECT_EQ(Count("LevelLost"), 1);
    EXPECT_EQ(Count("LevelWon"), 0);
    EXPECT_EQ(Count("GoalComplete"), 1) << "the lake completes as it loses the level";
    EXPECT_TRUE(VibratorModel::Calls().empty()) << "the vibration switch is off";
}

TEST_F(PlaySoundsTest, TheSoundSwitchSilencesPlay) {
    GameSettings::Instance().SetMuteSound(true);
    Play(SwipeType::Forward);
    EXPECT_TRUE(_effects.empty());
}

TEST_F(PlaySoundsTest, AThrottledEffectPlaysAtMostOnceInItsGap) {
    Game::GameSounds& sounds = *Game::GameSounds::Instance();
    const auto tick = [&] { sounds.PlaySound(Game::Enums::GameSoundType::UnitEnteredGoal, 0.08f); };
    _backend.ClearCalls();
    tick();
    tick();  // the same moment: a crowd arriving at once
    Note();
    EXPECT_EQ(Count("UnitEnter"), 1);
    _game.Step(4);  // 67 ms
    tick();
    Note();
    EXPECT_EQ(Count("UnitEnter"), 1);
    _game.Step(1);  // 83 ms
    // Only 17 ms after the refused tick but 83 ms after the one that sounded: a refused call must
    // not restart the gap.
    tick();
    Note();
    EXPECT_EQ(Count("UnitEnter"), 2);
}

}  // namespace
