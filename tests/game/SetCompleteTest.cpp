/*
 * Plays levels through the harness to check when the end-of-set window opens: on the first win of
 * level 20, but neither on the next win past it nor on a win of another level. A shared helper
 * makes the swipes, then waits for the win and for its window, so the checks that follow see what
 * that win led to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/UI/TextLabel.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameModel.h"
#include "game/Model/SwipeType.h"
#include "game/UI/Windows/SetCompleteWindow.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Game::GameEvents;
using Game::Model::SwipeType;
using Game::UI::Windows::SetCompleteWindow;
using Testing::Harness;

// The upper bound of each wait, 60 × 90 = 5400 frames; a wait ends sooner when its condition is
// met.
constexpr int kLevelFrames = 60 * 90;
// The shipped set's last level and its shortest win.
constexpr int kLastLevel = 20;
const std::vector<SwipeType> kLastLevelWin = {SwipeType::Left, SwipeType::Right, SwipeType::Left,
                                              SwipeType::Forward};

// Wins the level being played with the swipes and waits for the level-complete window.
void Win(Harness& game, const std::vector<SwipeType>& swipes) {
    // Counted before the swipes because earlier wins stay in the count: the second call in one
    // test waits for 2, not 1.
    const int won = game.Count(GameEvents::LevelComplete);
    for (SwipeType swipe : swipes) {
        ASSERT_TRUE(game.WaitForJunction(kLevelFrames));
        game.Swipe(swipe);
    }
    ASSERT_TRUE(
        game.StepUntil([&] { return game.Count(GameEvents::LevelComplete) == won + 1; }, kLevelFrames));
    const std::size_t opened = game.Screens().CompleteOpenedAt.size();
    ASSERT_TRUE(
        game.StepUntil([&] { return game.Screens().CompleteOpenedAt.size() > opened; }, kLevelFrames));
    game.Step(30);
}

SetCompleteWindow& EndOfSet() {
    return *Korvel::UI::GameUI::Get<SetCompleteWindow>();
}

std::string LevelsLine() {
    // Labels on inactive objects are searched too. Without a "Levels" label the result is empty,
    // which fails the comparison in the test.
    for (const auto* label : EndOfSet().GetGameObject().GetComponentsInChildren<Engine::TextLabel>(true)) {
        if (label->GetGameObject().Name() == "Levels") {
            return label->Text();
        }
    }
    return {};
}

TEST(SetComplete, TheFirstWinOfTheLastLevelSaysEveryHouseIsLitOnceAndTheLevelsGoOn) {
    Harness game;
    ASSERT_TRUE(game.LoadAtLevel(kLastLevel));
    EXPECT_FALSE(EndOfSet().IsOpened());
    Win(game, kLastLevelWin);
    EXPECT_TRUE(EndOfSet().IsOpened());
    EXPECT_EQ(LevelsLine(), "You lit all 20 levels");
    EXPECT_TRUE(game.Store().Has(SetCompleteWindow::SHOWN_KEY)) << "kept at once";

    // Closed here so that a window found open after the second win could only have opened again.
    EndOfSet().Close();
    game.GameModel()->NextLevel();
    EXPECT_EQ(game.GameModel()->LevelNumber(), kLastLevel + 1) << "past the set, its last map again";
    Win(game, kLastLevelWin);
    EXPECT_FALSE(EndOfSet().IsOpened()) << "once per player";
}

TEST(SetComplete, WinningAnyOtherLevelOpensNothing) {
    Harness game;
    ASSERT_TRUE(game.Load());
    Win(game, {SwipeType::Forward});
    EXPECT_FALSE(EndOfSet().IsOpened());
    EXPECT_FALSE(game.Store().Has(SetCompleteWindow::SHOWN_KEY));
}

}  // namespace
