/*
 * Plays the game through a test harness to check when tutorial pages appear and that none appears
 * twice. Loading or entering a level opens the window on the topics it brings in that the
 * key-value store does not mark as seen, and those marks are stored at once. The tests prepare the
 * store before loading, then tap through the window with real pointer clicks and compare page
 * names. Sharing one store between two harnesses stands for closing the game and starting it
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/Core/EnumInfo.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "engine/UI/RectTransform.h"
#include "game/Balance/GameBalance.h"
#include "game/Model/GameModel.h"
#include "game/Model/InputModel.h"
#include "game/Model/LevelTopics.h"
#include "game/UI/Windows/TutorialWindow.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Game::Model::GameModel;
using Game::Model::GameState;
using Game::Model::LevelTopics;
using Game::Model::TutorialTopic;
using Game::UI::Windows::TutorialWindow;
using Testing::Harness;
using Pages = std::vector<std::string>;

// Frames for a window's pop-in to finish before its buttons take a tap.
constexpr int kAnimationFrames = 30;
// More pages than the window has: a window that never closes is caught, not waited on.
constexpr int kMostPages = 10;

// Dereferences the lookup directly, so it may be called only while a loaded game provides the
// window.
TutorialWindow& Tutorial() {
    return *Korvel::UI::GameUI::Get<TutorialWindow>();
}

GameState InputState() {
    return Korvel::Model::Models::Get<Game::Model::InputModel>()->GameState();
}

// Reads the open tutorial as a player does, tapping its page button through the pointer until it
// closes: the names of the pages it showed, in order. Empty when it is not open.
Pages ReadPages(Harness& game) {
    Pages shown;
    // The window state is read again after every tap, since the tap on the last page is what
    // closes it.
    while (Tutorial().IsOpened() && static_cast<int>(shown.size()) < kMostPages) {
        game.Step(kAnimationFrames);
        const Engine::Transform* page = Tutorial().ShownPage();
        // A missing page is written down as text, so it shows up as a mismatch in the comparison
        // instead of crashing.
        shown.push_back(page != nullptr ? page->GetGameObject().Name() : "(no page)");
        auto* next = Tutorial().GetGameObject().GetComponentInChildren<Korvel::UI::BaseButton>();
        if (next == nullptr) {
            // Records the failure without ending the test. The break is needed because without a
            // button the window could never be closed.
            ADD_FAILURE() << "the tutorial shows no page button";
            break;
        }
        // The mean of two opposite corners is the middle of the button, wherever the layout has
        // placed it.
        const auto corners =
            dynamic_cast<const Engine::RectTransform&>(next->GetGameObject().GetTransform()).WorldCorners();
        game.Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    }
    return shown;
}

// Writes the same mark that the game itself leaves, which the restart test reads back as 1.
void MarkSeen(Engine::KeyValueStore& store, TutorialTopic topic) {
    store.SetString(LevelTopics::SeenKey(topic), "1");
}

TEST(TutorialTopics, ALevelOpensTheTutorialOnThePagesOfWhatItBringsInThatThePlayerHasNotSeen) {
    struct Case {
        const char* Name;
        int Level;
        bool FirstStartSeen;
        std::vector<TutorialTopic> Seen;
        Pages Expected;
    };
    // Level 8 with nothing seen shows that topics missed earlier are caught up on if the level
    // contains them: the lake page comes before the loop page. The last case expects no pages, so
    // the window must stay closed.
    const Case cases[] = {
        {"a new player on level 1: the first start's pages, then the lake and the mill",
         1,
         false,
         {},
         {"SwipePage", "GoalPage", "LakePage", "MillPage"}},
        {"a player who knows the first start but no topic, on level 1",
         1,
         true,
         {},
         {"LakePage", "MillPage"}},
        {"a player who has met the lake only, on level 1", 1, true, {TutorialTopic::Lake}, {"MillPage"}},
        {"level 8 brings in the loop", 8, true, {TutorialTopic::Lake, TutorialTopic::Mill}, {"LoopPage"}},
        {"level 8 for a player who saw no page yet: its lake and its loop",
         8,
         true,
         {},
         {"LakePage", "LoopPage"}},
        {"level 2 brings in nothing new", 2, true, {TutorialTopic::Lake, TutorialTopic::Mill}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built anew for each case, so marks stored by one case cannot hide pages in the next.
        Harness game;
        game.AsNewPlayer();
        if (c.FirstStartSeen) {
            game.Store().SetString(GameModel::KEY_TUTORIAL_SHOWN, "1");
        }
        for (const TutorialTopic topic : c.Seen) {
            MarkSeen(game.Store(), topic);
        }
        // The marks have to be in the store by now, because loading decides which pages to open.
        ASSERT_TRUE(game.LoadAtLevel(c.Level));
        const bool opened = Tutorial().IsOpened();
        EXPECT_EQ(opened, !c.Expected.empty());
        if (opened) {
            EXPECT_EQ(InputState(), GameState::WindowOpened) << "swipes wait for the pages";
        }
        for (const auto& topic : Engine::EnumInfo<TutorialTopic>::Entries) {
            // Reads as an implication: if the topic was seen before, its key must still be there.
            // Topics that were not seen pass either way.
            EXPECT_TRUE(game.Store().Has(LevelTopics::SeenKey(topic.Value)) ||
                        std::ranges::find(c.Seen, topic.Value) == c.Seen.end())
                << topic.Name << " stays seen";
        }
        // Checked before any page is tapped, so the marks cannot depend on the player finishing
        // the tutorial.
        EXPECT_FALSE(game.Store().HasUnsavedChanges()) << "what it showed is stored at once";
        EXPECT_EQ(ReadPages(game), c.Expected);
        EXPECT_TRUE(Tutorial().IsClosed());
        EXPECT_EQ(InputState(), GameState::Play) << "the last page puts swipes back into play";
    }
}

// The whole set as a new player plays it: the pages come where their topic first appears, and on
// no level after.
TEST(TutorialTopics, OverTheWholeSetEachPageShowsOnceWhereItsTopicFirstAppears) {
    Harness game;
    game.AsNewPlayer();
    ASSERT_TRUE(game.Load());
    std::vector<std::pair<int, Pages>> shown;
    const int levels = Game::Balance::GameBalance::Instance()->MaxLevels;
    for (int level = 1; level <= levels; ++level) {
        // Load has already entered level 1, so only later levels need a move and a step to settle.
        if (level > 1) {
            game.GameModel()->NextLevel();
            game.Step();
        }
        // Levels without pages are left out, so a page returning on any later level would add an
        // entry and break the comparison.
        if (Pages pages = ReadPages(game); !pages.empty()) {
            shown.emplace_back(level, std::move(pages));
        }
    }
    const std::vector<std::pair<int, Pages>> expected = {
        {1, {"SwipePage", "GoalPage", "LakePage", "MillPage"}},
        {8, {"LoopPage"}},
    };
    EXPECT_EQ(shown, expected);
}

TEST(TutorialTopics, APageDoesNotComeBackOnARestartOrANewStartWithTheSameStore) {
    // Declared outside the block so that it outlives the first harness and carries the marks to
    // the second.
    Engine::MemoryKeyValueStore store;
    {
        Harness game(store);
        game.AsNewPlayer();
        store.SetString(GameModel::KEY_TUTORIAL_SHOWN, "1");
        MarkSeen(store, TutorialTopic::Lake);
        MarkSeen(store, TutorialTopic::Mill);
        ASSERT_TRUE(game.LoadAtLevel(8));
        EXPECT_EQ(ReadPages(game), Pages{"LoopPage"});
        // The loop mark was stored when level 8 first opened, so entering the same level again
        // finds nothing new.
        game.GameModel()->RestartLevel();
        game.Step();
        EXPECT_TRUE(ReadPages(game).empty()) << "a restart of the level opens no page";
        EXPECT_EQ(InputState(), GameState::Play);
    }
    EXPECT_EQ(store.GetString(LevelTopics::SeenKey(TutorialTopic::Loop)), "1");
    // AsNewPlayer is not called this time, as this start continues from what the first one stored.
    Harness game(store);
    ASSERT_TRUE(game.LoadAtLevel(8));
    EXPECT_TRUE(ReadPages(game).empty()) << "the next start on level 8 opens no page";
    EXPECT_EQ(InputState(), GameState::Play);
}

// Closing the game with the pages still up does not bring them back.
TEST(TutorialTopics, PagesClosedUnreadAreSeenAllTheSame) {
    Engine::MemoryKeyValueStore store;
    {
        Harness game(store);
        game.AsNewPlayer();
        ASSERT_TRUE(game.Load());
        // The block ends here with the window still open and no page tapped.
        ASSERT_TRUE(Tutorial().IsOpened());
    }
    for (const TutorialTopic topic : {TutorialTopic::Lake, TutorialTopic::Mill}) {
        EXPECT_EQ(store.GetString(LevelTopics::SeenKey(topic)), "1") << Engine::EnumToString(topic);
    }
    Harness game(store);
    ASSERT_TRUE(game.Load());
    EXPECT_FALSE(Tutorial().IsOpened());
    EXPECT_EQ(InputState(), GameState::Play);
}

}  // namespace
