#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "game/Model/GameModel.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Model/Unit/UnitModel.h"
#include "korvel/Model/Models.h"
#include "tests/testing/Harness.h"
#include "tests/testing/RecordingAudioBackend.h"

namespace {

using Engine::Application;
using Engine::Time;

// The game out of the player's sight, as the platform reports it, while level 1 is played.
class BackgroundPauseTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(_game.Load()); }
    void TearDown() override {
        Application::SetInBackground(false);
        Time::SetTimeScale(1.0f);
    }

    // Where the level stands: the play time and every unit's place.
    struct LevelState {
        double PlayTime = 0.0;
        std::vector<glm::vec3> Units;
        bool operator==(const LevelState&) const = default;
    };
    LevelState State() const {
        LevelState state;
        state.PlayTime =
            _game.GameModel()->GetParam(Game::Enums::GameParamType::TotalPlayTime, false)->Value();
        for (const auto& unit : Korvel::Model::Models::Get<Game::Model::Unit::UnitContainer>()->All) {
            state.Units.push_back(unit->View()->GetTransform().Position());
        }
        return state;
    }
    int Count(const std::string& call) const {
        const auto& calls = _backend.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    Testing::RecordingAudioBackend _backend;
    Testing::Harness _game;
};

TEST_F(BackgroundPauseTest, TwoSecondsInTheBackgroundLeaveTheLevelWhereItWasAndTheMusicHeld) {
    ASSERT_TRUE(_game.StepUntil([&] { return State().Units.size() > 1; }, 600)) << "units are on their way";
    const LevelState before = State();
    _backend.ClearCalls();

    Application::SetInBackground(true);
    _game.Step(120);
    EXPECT_EQ(State(), before) << "not one frame of play while hidden";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Count("Refresh Music loop=1 mute=0 volume=0.6 paused"), 1);

    Application::SetInBackground(false);
    _game.Step();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Count("Refresh Music loop=1 mute=0 volume=0.6"), 1) << "the music goes on";
    _game.Step(30);
    EXPECT_GT(State().PlayTime, before.PlayTime) << "the level goes on";
}

// A time scale set before the game went out of sight is the one it comes back to: a developer's
// pause stays a pause, a fast-forward stays fast.
TEST_F(BackgroundPauseTest, TheGameComesBackAtTheTimeScaleItHadBefore) {
    for (const float scale : {0.0f, 1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        _game.Step();
        Application::SetInBackground(true);
        _game.Step(10);
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        Application::SetInBackground(false);
        _game.Step();
        EXPECT_EQ(Time::TimeScale(), scale);
    }
}

// The game taken down while hidden (a scene loaded again): the next one starts at the time scale
// there was before the pause, and comes back to it.
TEST(BackgroundPauseAcrossScenes, AGameTakenDownWhileHiddenLeavesTimeAsItFoundIt) {
    {
        Testing::Harness game;
        ASSERT_TRUE(game.Load());
        Application::SetInBackground(true);
        game.Step();
        EXPECT_EQ(Time::TimeScale(), 0.0f);
    }
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Application::SetInBackground(false);
}

}  // namespace
