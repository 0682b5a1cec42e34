#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input/Input.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/InputModel.h"
#include "game/Model/KeyboardInput.h"
#include "game/UI/Windows/LevelCompleteWindow.h"
#include "game/UI/Windows/TutorialWindow.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseWindow.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Game::GameEvents;
using Game::Model::GameState;
using Korvel::Model::Models;
using Korvel::UI::GameUI;
using Testing::Harness;

// Enough frames for level 1 to come to its end after the junction.
constexpr int kLevelFrames = 60 * 60;
// Long enough for a window to pop in or out (the shared pop takes 0.3 s).
constexpr int kAnimationFrames = 30;

std::shared_ptr<Game::Model::InputModel> InputModel() {
    return Models::Get<Game::Model::InputModel>();
}

// The shipped game with the desktop's keyboard installed, as the game starts it on a desktop.
class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(_game.Load());
        ASSERT_NE(Game::Model::KeyboardInput::Install(), nullptr);
    }
    // A key pressed in one frame and let go in the next.
    void Press(KeyCode key) {
        Input::PressKey(key);
        _game.Step();
        Input::ReleaseKey(key);
        _game.Step();
    }

    Harness _game;
};

// Level 1's first junction offers forward (past the house into the lake: won) and right (straight
// into the lake, which fills before the house: lost); left and back are not offered there.
TEST(Keyboard, TheArrowKeysChooseTheBranchAtTheJunctionAsTheSwipesOfTheirDirectionsDo) {
    struct Case {
        KeyCode Key;
        bool TakesABranch;
        GameEvents Ending;
    };
    const std::vector<Case> cases = {
        {KeyCode::UpArrow, true, GameEvents::LevelComplete},
        {KeyCode::RightArrow, true, GameEvents::LevelFail},
        {KeyCode::LeftArrow, false, GameEvents::None},
        {KeyCode::DownArrow, false, GameEvents::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Key));
        Harness game;
        ASSERT_TRUE(game.Load());
        Game::Model::KeyboardInput::Install();
        ASSERT_TRUE(game.WaitForJunction());
        Input::PressKey(c.Key);
        game.Step();
        Input::ReleaseKey(c.Key);
        EXPECT_EQ(game.AtJunction(), !c.TakesABranch);
        if (c.TakesABranch) {
            EXPECT_TRUE(game.StepUntil([&] { return game.Count(c.Ending) == 1; }, kLevelFrames));
        } else {
            game.Step(60);
            EXPECT_TRUE(game.AtJunction()) << "a branch the junction does not offer is not taken";
        }
    }
}

TEST_F(KeyboardTest, TheArrowKeysSwipeOnlyWhileTheGameIsInPlay) {
    ASSERT_TRUE(_game.WaitForJunction());
    InputModel()->SetGameState(GameState::WindowOpened);
    Press(KeyCode::UpArrow);
    EXPECT_TRUE(_game.AtJunction()) << "no swipes while a window has the game";

    InputModel()->SetGameState(GameState::Play);
    Press(KeyCode::UpArrow);
    EXPECT_FALSE(_game.AtJunction());
    EXPECT_TRUE(_game.StepUntil([&] { return _game.Count(GameEvents::LevelComplete) == 1; }, kLevelFrames));
}

TEST_F(KeyboardTest, EscapeClicksTheCloseButtonOfTheTopWindowOnceItHasOpened) {
    auto& tutorial = *GameUI::Get<Game::UI::Windows::TutorialWindow>();
    InputModel()->SetGameState(GameState::WindowOpened);
    tutorial.Open();
    Press(KeyCode::Escape);
    EXPECT_TRUE(tutorial.IsOpened()) << "a window that is still opening takes no input";

    _game.Step(kAnimationFrames);
    ASSERT_EQ(Korvel::UI::BaseWindow::TopWindow(), &tutorial);
    Press(KeyCode::Escape);
    EXPECT_TRUE(tutorial.IsClosed());
    EXPECT_EQ(InputModel()->GameState(), GameState::Play) << "closing the tutorial gives the swipes back";
}

TEST_F(KeyboardTest, EscapeLeavesAWindowWithoutACloseButtonOpen) {
    ASSERT_TRUE(_game.WaitForJunction());
    Press(KeyCode::UpArrow);
    auto& complete = *GameUI::Get<Game::UI::Windows::LevelCompleteWindow>();
    ASSERT_TRUE(
        _game.StepUntil([&] { return complete.IsOpened() && !complete.IsPlayingAnim(); }, kLevelFrames));
    ASSERT_EQ(Korvel::UI::BaseWindow::TopWindow(), &complete);
    Press(KeyCode::Escape);
    EXPECT_TRUE(complete.IsOpened()) << "only its button moves on";
}

}  // namespace
