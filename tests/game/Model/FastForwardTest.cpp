/*
 * Plays a shipped level and checks when the fast-forward button is offered, how many steps of play
 * one frame then runs, and what brings the speed back to normal. Taps go through the harness as
 * clicks on the button's rectangle, so they take the route of a player's input. Speed is checked
 * in two ways: by the model's flag, and by how far the engine's frame count moves during one
 * harness step. A waiting junction, the level's end, a second tap and a restart each have to end
 * the run.
 */
#include <gtest/gtest.h>

#include "engine/Core/Time.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameModel.h"
#include "game/Model/SwipeType.h"
#include "game/UI/HUD/FastForwardButton.h"
#include "game/UI/HUD/HUD.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Game::GameEvents;
using Game::Model::SwipeType;
using Game::UI::HUD::FastForwardButton;
using Testing::Harness;

// The frame limit for reaching the level's end, so a level that never completes fails the
// assertion.
constexpr int kLevelFrames = 60 * 60;

// Level 2 is won by left, then right: two choices, the second its last.
class FastForwardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(_game.LoadAtLevel(2));
        const auto* hud = Korvel::UI::GameUI::Get<Game::UI::HUD::HUD>();
        ASSERT_NE(hud, nullptr);
        _switch = hud->GetGameObject().GetComponentInChildren<FastForwardButton>(true);
        ASSERT_NE(_switch, nullptr);
        ASSERT_NE(_switch->Button(), nullptr);
    }

    bool ButtonShown() const { return _switch->Button()->GetGameObject().ActiveInHierarchy(); }
    // Clicks halfway between corners 0 and 2, which lie diagonally opposite when the corners go
    // round the rectangle, so the click lands in its centre. The cast to a reference throws if the
    // button's transform is not a RectTransform.
    void TapButton() {
        const auto& rect = dynamic_cast<const Engine::RectTransform&>(_switch->Button()->GetTransform());
        const auto corners = rect.WorldCorners();
        _game.Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    }
    bool Fast() const { return _game.GameModel()->IsFastForward(); }
    // Steps of play that one frame of the game runs now, each a frame long.
    int StepsInAFrame() {
        // Measuring also plays the game on by one harness frame: the count rises by 1 at normal
        // speed and by 3 in a run.
        const int before = Engine::Time::FrameCount();
        _game.Step();
        return Engine::Time::FrameCount() - before;
    }

    Harness _game;
    FastForwardButton* _switch = nullptr;
};

TEST_F(FastForwardTest, TheButtonShowsOnlyWhileNoChoiceWaitsAndEveryLevelStartsAtNormalSpeed) {
    // A step comes before each check of the button, so the checks do not depend on it reacting
    // within the frame of the change.
    _game.Step();
    EXPECT_TRUE(ButtonShown()) << "the units walk up to the first junction";
    ASSERT_TRUE(_game.WaitForJunction());
    _game.Step();
    EXPECT_FALSE(ButtonShown()) << "a choice waits";

    _game.Swipe(SwipeType::Left);
    _game.Step();
    EXPECT_TRUE(ButtonShown());
    ASSERT_TRUE(_game.WaitForJunction());
    _game.Step();
    EXPECT_FALSE(ButtonShown());

    // After the last choice the wait is skipped: three steps of play a frame.
    _game.Swipe(SwipeType::Right);
    _game.Step();
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(StepsInAFrame(), 1);
    TapButton();
    _game.Step();
    EXPECT_TRUE(Fast());
    EXPECT_TRUE(ButtonShown()) << "it stays, lit, to be tapped back to normal speed";
    // Only the blue channel is compared, so the two tints must differ in blue for this to tell
    // them apart.
    EXPECT_EQ(_switch->Button()->GetGameObject().GetComponent<Engine::Image>()->Color().b,
              FastForwardButton::kFastTint.b);
    EXPECT_EQ(StepsInAFrame(), 3);

    // The level's end brings the speed back, and the button goes with the level.
    ASSERT_TRUE(_game.StepUntil([&] { return _game.Count(GameEvents::LevelComplete) == 1; }, kLevelFrames));
    // Read before another step, so the speed must already be normal in the frame that reports the
    // completed level.
    EXPECT_FALSE(Fast());
    _game.Step();
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(StepsInAFrame(), 1);

    _game.GameModel()->NextLevel();
    _game.Step();
    EXPECT_FALSE(Fast());
    EXPECT_TRUE(ButtonShown()) << "offered again on the next level, at normal speed";
    EXPECT_EQ(_switch->Button()->GetGameObject().GetComponent<Engine::Image>()->Color().b,
              FastForwardButton::kNormalTint.b);
}

TEST_F(FastForwardTest, ARunEndsTheMomentTheNextJunctionAsks) {
    _game.Step();
    TapButton();
    _game.Step();
    ASSERT_TRUE(Fast());
    ASSERT_TRUE(_game.StepUntil([&] { return _game.AtJunction(); }, 1200));
    // No step separates this from reaching the junction, so the run must end within that same
    // frame, though a fast frame holds several steps of play.
    EXPECT_FALSE(Fast());
    EXPECT_EQ(StepsInAFrame(), 1) << "the choice is never rushed";
    EXPECT_TRUE(_game.AtJunction()) << "the path still waits for the player";
}

TEST_F(FastForwardTest, ASecondTapGoesBackToNormalSpeedAndARestartStartsAtNormalSpeed) {
    _game.Step();
    TapButton();
    _game.Step();
    ASSERT_TRUE(Fast());
    TapButton();
    _game.Step();
    EXPECT_FALSE(Fast());

    TapButton();
    _game.Step();
    ASSERT_TRUE(Fast());
    _game.GameModel()->RestartLevel();
    // A restart clears the run at once, without waiting for a frame.
    EXPECT_FALSE(Fast());
    EXPECT_EQ(StepsInAFrame(), 1);
}

}  // namespace
