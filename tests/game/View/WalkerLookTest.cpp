/*
 * Follows the column of walkers on shipped levels and checks two things about their looks: each
 * faces the point it is walking to, and the star is worn by the leader alone. Both tests ask the
 * unit container afresh through Walkers whenever they look, since the set of walkers changes as
 * the game runs and a restart replaces it. The level number is the test parameter, so every test
 * runs on levels 1 and 5.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/Transform.h"
#include "engine/UI/RectTransform.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Model/Unit/UnitModel.h"
#include "game/UI/HUD/HUD.h"
#include "game/View/Path/PathState.h"
#include "game/View/Path/PathView.h"
#include "game/View/UnitView.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Game::Model::Unit::UnitContainer;
using Game::Model::Unit::UnitModel;

// Units without a view are left out, so callers can use View() unchecked.
std::vector<std::shared_ptr<UnitModel>> Walkers() {
    std::vector<std::shared_ptr<UnitModel>> walkers;
    for (const auto& unit : Korvel::Model::Models::Get<UnitContainer>()->All) {
        if (unit != nullptr && unit->View() != nullptr) {
            walkers.push_back(unit);
        }
    }
    return walkers;
}

// Shipped levels whose columns turn corners before the first junction (level 5) or walk straight
// up to it (level 1).
class WalkersOnALevel : public ::testing::TestWithParam<int> {
  protected:
    void TapRestart() {
        const Engine::Component& button = *Korvel::UI::GameUI::Get<Game::UI::HUD::HUD>()->RestartButton();
        const auto corners = dynamic_cast<Engine::RectTransform&>(button.GetTransform()).WorldCorners();
        // Clicks the middle of the button, found from two opposite corners, so the restart goes
        // through the same input as a player's tap.
        _game.Click((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    }
    // How many walkers show the leader's star, and whether the one that does leads its path.
    void ExpectOnlyTheLeaderStarred() {
        int starred = 0;
        for (const auto& walker : Walkers()) {
            if (walker->View()->ShowsLeader()) {
                ++starred;
                EXPECT_TRUE(walker->IsFirst) << "a follower wears the leader's star";
            }
        }
        EXPECT_EQ(starred, 1);
    }

    Testing::Harness _game;
};

// Compares directions frame by frame until the column stops at the junction, for at most 600
// frames.
TEST_P(WalkersOnALevel, EveryWalkerFacesThePointItWalksTo) {
    ASSERT_TRUE(_game.LoadAtLevel(GetParam()));
    int checked = 0;
    for (int frame = 0; frame < 600 && !_game.AtJunction(); ++frame) {
        _game.Step();
        // Frames in which the path is not moving are skipped, as there is no walking direction to
        // compare.
        if (_game.Path()->PathState() != Game::View::Path::PathState::Move) {
            continue;
        }
        for (const auto& walker : Walkers()) {
            const Engine::Transform* target = walker->PoinInPath();
            const glm::vec3 at = walker->View()->transform().Position();
            // A walker without a target gets a zero vector, which the length check below skips;
            // normalising it would divide by zero.
            glm::vec3 ahead = target != nullptr ? target->Position() - at : glm::vec3(0.0f);
            // Height is dropped from both directions, so a slope does not count as looking away.
            ahead.y = 0.0f;
            if (glm::length(ahead) < 0.2f) {
                continue;  // turning at a point
            }
            glm::vec3 facing = walker->View()->FBX()->Forward();
            facing.y = 0.0f;
            // A dot product of 0.99 between unit vectors allows about 8 degrees of difference.
            ASSERT_GT(glm::dot(glm::normalize(facing), glm::normalize(ahead)), 0.99f)
                << "frame " << frame << ": a walker looks away from where it walks";
            ++checked;
        }
    }
    EXPECT_TRUE(_game.AtJunction());
    // Shows that the skips above did not leave the test with next to nothing to compare.
    EXPECT_GT(checked, 100);
}

TEST_P(WalkersOnALevel, OnlyTheLeaderWearsTheStarAlsoAfterARestartReusesTheWalkers) {
    ASSERT_TRUE(_game.LoadAtLevel(GetParam()));
    ASSERT_TRUE(_game.WaitForJunction());
    // With more than two walkers there are followers who could wrongly wear the star.
    ASSERT_GT(Walkers().size(), 2u);
    ExpectOnlyTheLeaderStarred();

    // The old column goes back to the pool; the new one is made from the same walkers.
    TapRestart();
    _game.Step(2);
    // The column must have left the old junction, or the wait below could be satisfied by it and
    // the old walkers would be checked again.
    ASSERT_FALSE(_game.AtJunction()) << "the level did not start again";
    ASSERT_TRUE(_game.WaitForJunction());
    ASSERT_GT(Walkers().size(), 2u);
    ExpectOnlyTheLeaderStarred();
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, WalkersOnALevel, ::testing::Values(1, 5),
                         [](const ::testing::TestParamInfo<int>& level) {
                             // Names the cases Level1 and Level5 in the test output instead of by
                             // index.
                             return "Level" + std::to_string(level.param);
                         });

}  // namespace
