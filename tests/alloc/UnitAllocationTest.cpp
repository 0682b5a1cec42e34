#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "game/Model/Unit/UnitContainer.h"
#include "korvel/Model/Models.h"
#include "tests/testing/Harness.h"

namespace {

using Game::Model::Unit::UnitContainer;
using Game::Model::Unit::UnitModel;

class UnitAllocationTest : public ::testing::TestWithParam<std::int32_t> {};

// The level's start makes room for every unit its sources send: making that many units takes
// memory set aside then, in the container's list and in the memory units leave behind.
TEST_P(UnitAllocationTest, MakingTheUnitsTheLevelStartMadeRoomForAllocatesNothing) {
    Testing::Harness game;
    ASSERT_TRUE(game.LoadAtLevel(GetParam()));
    const auto units = Korvel::Model::Models::Get<UnitContainer>();
    ASSERT_NE(units, nullptr);
    const std::size_t room = units->All.capacity();
    ASSERT_GT(room, units->All.size()) << "the level's sources send units";
    std::vector<std::shared_ptr<UnitModel>> made;
    made.reserve(room);

    const std::uint64_t before = Bench::AllocationCount();
    while (units->All.size() < room) {
        made.push_back(units->Create(false));
    }
    EXPECT_EQ(Bench::AllocationCount() - before, 0U) << room << " units";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, UnitAllocationTest, ::testing::Values(1, 5, 17));

}  // namespace
