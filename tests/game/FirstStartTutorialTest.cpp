/*
 * Plays the game headless to check when the first-start tutorial opens, how its pages turn and
 * what it does to swipes. Each test prepares the player's stored state first and loads afterwards,
 * because the level start during loading decides whether the window opens. From then on the tests
 * compare the window itself, the input model's state and the stored mark that the tutorial was
 * seen. The last test runs the game twice on one store folder to follow that mark from run to run.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "engine/Core/EnumInfo.h"
#include "engine/Scene/GameObject.h"
#include "engine/Store/SqliteKeyValueStore.h"
#include "engine/UI/RectTransform.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameModel.h"
#include "game/Model/InputModel.h"
#include "game/Model/LevelTopics.h"
#include "game/Model/SwipeType.h"
#include "game/UI/Windows/TutorialWindow.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"
#include "tests/testing/TempDir.h"

namespace {

using Game::GameEvents;
using Game::Model::GameModel;
using Game::Model::GameState;
using Game::Model::SwipeType;
using Game::UI::Windows::TutorialWindow;
using Testing::Harness;

// Frames for a window's pop-in to finish before its buttons take a tap.
constexpr int kAnimationFrames = 30;
// An upper limit of 3600 frames: a level that does not end fails the test instead of hanging it.
constexpr int kLevelFrames = 60 * 60;

// Call it only once the game has loaded: the window is looked up anew each time and must exist.
TutorialWindow& Tutorial() {
    return *Korvel::UI::GameUI::Get<TutorialWindow>();
}

// Tells whether a swipe counts: in these tests it is ignored under WindowOpened and taken under
// Play.
GameState InputState() {
    return Korvel::Model::Models::Get<Game::Model::InputModel>()->GameState();
}

// Taps the tutorial's page button through the pointer, as a player does.
void TapNextPage(Harness& game) {
    auto* next = Tutorial().GetGameObject().GetComponentInChildren<Korvel::UI::BaseButton>();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(next, nullptr) << "the tutorial shows its page button";
    const auto corners =
        dynamic_cast<const Engine::RectTransform&>(next->GetGameObject().GetTransform()).WorldCorners();
    // Corners 0 and 2 lie diagonally, so half their sum is the button's centre: (100, 40) and
    // (300, 100) give (200, 70).
    game.Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
}

TEST(FirstStartTutorial, ANewPlayersFirstLevelOpensWithTheTutorialAndSwipesWaitUntilItIsClosed) {
    Harness game;
    game.AsNewPlayer();
    ASSERT_TRUE(game.Load());
    EXPECT_TRUE(Tutorial().IsOpened()) << "the very first level start opens the tutorial";
    EXPECT_EQ(InputState(), GameState::WindowOpened);
    EXPECT_EQ(game.Store().GetString(GameModel::KEY_TUTORIAL_SHOWN), "1") << "marked as seen as it opens";
    // With nothing left unsaved, the mark survives even if the game ends while the window is still
    // up.
    EXPECT_FALSE(game.Store().HasUnsavedChanges()) << "and stored at once";

    // Behind the window the first units walk up to the junction, but a swipe does nothing.
    ASSERT_TRUE(game.WaitForJunction());
    game.Swipe(SwipeType::Forward);
    EXPECT_TRUE(game.AtJunction()) << "a swipe under the tutorial is ignored";

    game.Step(kAnimationFrames);
    TapNextPage(game);
    EXPECT_EQ(Tutorial().TutorialIndex(), 1) << "the second page: what the houses want";
    EXPECT_EQ(InputState(), GameState::WindowOpened);
    // Then the pages of what level 1 brings in: the lake and the mill.
    TapNextPage(game);
    TapNextPage(game);
    EXPECT_EQ(Tutorial().TutorialIndex(), 3);
    EXPECT_EQ(InputState(), GameState::WindowOpened);
    // The pages run from index 0 to 3, so this fourth tap has no page to turn to and closes the
    // window.
    TapNextPage(game);
    EXPECT_TRUE(Tutorial().IsClosed());
    EXPECT_EQ(InputState(), GameState::Play) << "closing the tutorial puts swipes back into play";

    // The units are still waiting at the junction, so the same swipe that was ignored before now
    // sends them on.
    game.Swipe(SwipeType::Forward);
    EXPECT_FALSE(game.AtJunction());
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelComplete) == 1; }, kLevelFrames));
}

TEST(FirstStartTutorial, ClosedAfterTheLevelHasEndedItLeavesSwipesOffUnderTheResultWindow) {
    Harness game;
    game.AsNewPlayer();
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(Tutorial().IsOpened());
    ASSERT_TRUE(game.WaitForJunction());
    game.GameModel()->EndLevel(false);
    // The level was lost while the tutorial was up, so closing it must not bring back Play: the
    // result window still holds the input.
    Tutorial().Close();
    EXPECT_TRUE(Tutorial().IsClosed());
    EXPECT_EQ(InputState(), GameState::WindowOpened);
    game.Swipe(SwipeType::Forward);
    EXPECT_TRUE(game.AtJunction()) << "a swipe under the failed window is ignored";
}

TEST(FirstStartTutorial, OpensOnlyOnTheFirstLevelOfAPlayerWhoHasNotSeenIt) {
    struct Case {
        const char* Name;
        bool NewPlayer;
        int Level;
    };
    const Case cases[] = {
        {"a returning player on level 1", false, 1},
        {"a new player whose saved progress is on level 4", true, 4},
    };
    for (const Case& c : cases) {
        Harness game;
        // Without AsNewPlayer the harness stands for a returning player, whose seen mark is
        // already stored.
        if (c.NewPlayer) {
            game.AsNewPlayer();
            // The pages of the levels' topics are another matter.
            for (const auto& topic : Engine::EnumInfo<Game::Model::TutorialTopic>::Entries) {
                // Marked as seen, the topics cannot open the window on level 4, so only the
                // first-start rule is tested.
                game.Store().SetString(Game::Model::LevelTopics::SeenKey(topic.Value), "1");
            }
        }
        ASSERT_TRUE(game.LoadAtLevel(c.Level)) << c.Name;
        EXPECT_FALSE(Tutorial().IsOpened()) << c.Name;
        EXPECT_EQ(InputState(), GameState::Play) << c.Name;
        // The returning player's mark was there before loading; the new player on level 4 must
        // still have none.
        EXPECT_EQ(game.Store().Has(GameModel::KEY_TUTORIAL_SHOWN), !c.NewPlayer)
            << c.Name << ": nothing stored";
    }
}

// Through the real store: closing the game with the tutorial still up does not bring it back.
TEST(FirstStartTutorial, IsSeenOncePerPlayerAcrossRunsOfTheGame) {
    // Declared first, the folder outlives both stores opened in it.
    Testing::TempDir folder;
    auto open = [&] {
        auto opening = Engine::SqliteKeyValueStore::Open(folder.Path());
        // EXPECT rather than ASSERT, since a lambda that returns a value cannot use ASSERT's bare
        // return.
        EXPECT_EQ(opening.Status, Engine::StoreOpenStatus::Opened);
        return std::move(opening.Store);
    };
    {
        auto store = open();
        // Built after the store, the harness is destroyed before it. The end of the block then
        // closes the store, before the second run opens the same folder.
        Harness game(*store);
        game.AsNewPlayer();
        ASSERT_TRUE(game.Load());
        EXPECT_TRUE(Tutorial().IsOpened());
    }
    {
        auto store = open();
        EXPECT_EQ(store->GetString(GameModel::KEY_TUTORIAL_SHOWN), "1") << "on disk";
        // No AsNewPlayer this time: the second run must go by what the first one left on disk.
        Harness game(*store);
        ASSERT_TRUE(game.Load());
        EXPECT_FALSE(Tutorial().IsOpened()) << "the second run starts level 1 at once";
        EXPECT_EQ(InputState(), GameState::Play);
    }
}

}  // namespace
