#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "game/Model/SwipeType.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Model/Unit/UnitModel.h"
#include "game/View/Path/PathView.h"
#include "game/View/UnitView.h"
#include "korvel/Model/Models.h"
#include "tests/testing/Harness.h"

namespace {

using Game::Model::SwipeType;
using Game::View::Path::PathState;
using Testing::Harness;

// Shipped levels whose junction offers a loop that comes back round to that same junction.
struct LoopLevel {
    int Level;
    SwipeType IntoTheLoop;
};

class LoopSwipe : public ::testing::TestWithParam<LoopLevel> {};

std::shared_ptr<Game::Model::Unit::UnitModel> Leader() {
    for (const auto& unit : Korvel::Model::Models::Get<Game::Model::Unit::UnitContainer>()->All) {
        if (unit->IsFirst) {
            return unit;
        }
    }
    return nullptr;
}

TEST_P(LoopSwipe, TheLeaderWalksOntoTheLoopWithinASecondAndAsksAgainWhenItComesRound) {
    Harness game;
    ASSERT_TRUE(game.LoadAtLevel(GetParam().Level));
    ASSERT_TRUE(game.WaitForJunction());
    const auto leader = Leader();
    ASSERT_NE(leader, nullptr);
    const int atJunction = leader->PathIndex();
    const glm::vec3 junction = game.Path()->LastPathPoint()->Position();

    game.Swipe(GetParam().IntoTheLoop);
    game.Step(60 - 4);  // a second of play, the swipe's own frames included
    EXPECT_EQ(game.Path()->PathState(), PathState::Move);
    EXPECT_GT(leader->PathIndex(), atJunction) << "past the junction, heading along the loop";
    EXPECT_GT(glm::distance(leader->View()->transform().Position(), junction), 1.0f);

    // Round the loop, the leader stops at the same junction again, now at the path's end.
    ASSERT_TRUE(game.WaitForJunction(60 * 30));
    EXPECT_EQ(game.Path()->LastPathPoint()->Position(), junction);
    EXPECT_EQ(static_cast<std::size_t>(leader->PathIndex()), game.Path()->PathElements.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedLoops, LoopSwipe,
                         ::testing::Values(LoopLevel{8, SwipeType::Forward}, LoopLevel{14, SwipeType::Right}),
                         [](const ::testing::TestParamInfo<LoopLevel>& loop) {
                             return "Level" + std::to_string(loop.param.Level);
                         });

}  // namespace
