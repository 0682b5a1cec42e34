#include <gtest/gtest.h>

#include "game/Saves/SnapshotTime.h"

namespace {

using Game::Saves::SnapshotTime;

// A save time the clock cannot hold reads as no time, not as an overflowed one (a fuzzed save with
// the year 2424 once did).
TEST(SnapshotTimeRangeTest, DatesTheClockCannotHoldAreNoDates) {
    for (const char* far : {"01/02/2424 10:00:00", "04/12/2262 00:00:00", "12/31/9999 23:59:59",
                            "01/01/0001 00:00:00", "09/01/1677 00:00:00"}) {
        EXPECT_FALSE(SnapshotTime::Parse(far).has_value()) << far;
    }
    for (const char* near : {"01/01/1700 00:00:00", "12/31/2261 23:59:59", "03/07/2024 18:05:09"}) {
        const auto parsed = SnapshotTime::Parse(near);
        ASSERT_TRUE(parsed.has_value()) << near;
        EXPECT_EQ(SnapshotTime::Format(*parsed), near);
    }
}

}  // namespace
