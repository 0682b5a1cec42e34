#include <gtest/gtest.h>

#include <vector>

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

// Days between any two moments the clock holds, up to the widest: 1677 and 2262 are 584 years
// apart, more nanoseconds than a signed 64-bit difference holds.
TEST(SnapshotTimeRangeTest, DaysBetweenMomentsFarApartAreCountedWithoutOverflow) {
    struct Case {
        const char* From;
        const char* To;
        int Days;
    };
    for (const Case& c : std::vector<Case>{
             {"01/01/1700 00:00:00", "01/01/2200 00:00:00", 182621},
             {"01/01/2200 00:00:00", "01/01/1700 00:00:00", -182621},
             {"12/01/1677 00:00:00", "01/10/2262 00:00:00", 213341},
             {"01/01/1900 00:00:00", "01/01/2200 00:00:00", 109573},
             {"03/07/2024 18:05:09", "03/08/2024 18:05:08", 0},
             {"03/07/2024 18:05:09", "03/09/2024 18:05:09", 2},
         }) {
        const auto from = SnapshotTime::Parse(c.From);
        const auto to = SnapshotTime::Parse(c.To);
        ASSERT_TRUE(from && to) << c.From << " " << c.To;
        EXPECT_EQ(SnapshotTime::WholeDaysBetween(*from, *to), c.Days) << c.From << " to " << c.To;
    }
}

}  // namespace
