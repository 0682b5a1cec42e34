#include <gtest/gtest.h>

#include <cstdint>

#include "bench/AllocationCounter.h"
#include "bench/WinningSwipes.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameModel.h"
#include "game/Saves/CitySnapshot.h"
#include "game/Saves/GameSave.h"
#include "tests/testing/Harness.h"

namespace {

using Game::Saves::GameSave;

// Enough frames for any shipped level's win.
constexpr int kFrameLimit = 60 * 60;

// Plays the level's winning swipes until the level is complete, which saves the player on the next.
bool Win(Testing::Harness& game, std::int32_t level) {
    const auto& swipes = Bench::WinningSwipes()[static_cast<std::size_t>(level - 1)];
    std::size_t nextSwipe = 0;
    return game.StepUntil(
        [&] {
            if (game.AtJunction() && nextSwipe < swipes.size()) {
                game.Swipe(swipes[nextSwipe++]);
            }
            return game.Count(Game::GameEvents::LevelComplete) == 1;
        },
        kFrameLimit);
}

std::uint64_t SaveAllocations() {
    const std::uint64_t before = Bench::AllocationCount();
    GameSave::Save();
    return Bench::AllocationCount() - before;
}

class SaveAllocationTest : public ::testing::TestWithParam<std::int32_t> {};

// A win saves the player's progress (the previous snapshot checked and kept as the backup): once a
// save has written a record of that size, saving it again allocates nothing anywhere in the process,
// however often the player wins.
TEST_P(SaveAllocationTest, SavingARecordOfASizeSavedBeforeAllocatesNothing) {
    const std::int32_t level = GetParam();
    Testing::Harness game;
    ASSERT_TRUE(game.LoadAtLevel(level));
    ASSERT_TRUE(Win(game, level)) << "level " << level << " was not won";

    EXPECT_EQ(SaveAllocations(), 0U);
    EXPECT_EQ(SaveAllocations(), 0U);
    EXPECT_EQ(game.Store().GetString(GameSave::KEY_BACKUP).size(),
              game.Store().GetString(GameSave::KEY).size())
        << "the previous snapshot was checked and kept as the backup";
    ASSERT_NE(GameSave::Load(), nullptr);
    EXPECT_EQ(GameSave::Load()->Game->GetCurrentRegion(), game.GameModel()->GetCurrentRegion());
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SaveAllocationTest, ::testing::Values(1, 5, 12, 17));

}  // namespace
