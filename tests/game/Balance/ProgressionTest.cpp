/*
 * Pins the arithmetic of a Progression row: its value per level, the level cap, the rounding modes
 * and the lookup by type. Most tests are tables of FormulaCase run through GetValue and compared
 * with exact equality, so a change in the order or precision of the calculation shows up. Level 1
 * gives Base, and each further level multiplies by K1 and adds K2.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/Balance/Progression.h"

namespace Game::Balance {
namespace {

using Enums::GameParamType;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// The defaults mean no cap and no rounding, so a case spells out only what it is about.
Progression Row(float base, float k1, float k2, std::int32_t levelCap = 0, bool round = false,
                std::int32_t digits = 0) {
    Progression row;
    row.Type = GameParamType::Soft;
    row.Base = base;
    row.K1 = k1;
    row.K2 = k2;
    row.LevelCap = levelCap;
    row.Round = round;
    row.Digits = digits;
    return row;
}

// GetValue returns a double. Where the expected result is a float that has no exact decimal form,
// the tables write a float literal widened to double, since the plain double literal would be a
// different number and fail the exact comparison.
struct FormulaCase {
    const char* What;
    Progression Row;
    std::int32_t Level;
    bool DontRound;
    double Expected;
};

TEST(Progression, FormulaGrowsPerLevel) {
    // For Row(10, 2, 1), level 2 is 10 * 2 + 1 = 21 and level 3 is 21 * 2 + 1 = 43. With K1 at 1
    // the growth is just K2 per level, so level 3 of Row(10, 1, 5) is 10 + 5 * 2 = 20, and level 0
    // goes one step the other way to 5.
    const FormulaCase cases[] = {
        {"linear, level 1", Row(10, 1, 5), 1, false, 10},
        {"linear, level 2", Row(10, 1, 5), 2, false, 15},
        {"linear, level 3", Row(10, 1, 5), 3, false, 20},
        {"K1 within 1e-6 of 1 is linear", Row(10, 1.0000005f, 5), 3, false, 20},
        {"geometric, level 1", Row(10, 2, 0), 1, false, 10},
        {"geometric, level 2", Row(10, 2, 0), 2, false, 20},
        {"geometric, level 3", Row(10, 2, 0), 3, false, 40},
        {"geometric with increments, level 2", Row(10, 2, 1), 2, false, 21},
        {"geometric with increments, level 3", Row(10, 2, 1), 3, false, 43},
        {"shrinking", Row(8, 0.5f, 0), 4, false, 1},
        {"level 0 steps back", Row(10, 1, 5), 0, false, 5},
        // Single precision throughout: a double evaluation gives 1.9610001187...
        {"evaluated in floats", Row(1.1f, 1.1f, 0.3f), 3, false, static_cast<double>(1.9610002f)},
    };
    for (const FormulaCase& c : cases) {
        EXPECT_EQ(c.Row.GetValue(c.Level, c.DontRound), c.Expected) << c.What;
    }
}

// Phones and desktops must agree on every balance value: each product is rounded to a float
// before it is added, so a fused multiply-add (one rounding for both) gives another float here.
TEST(Progression, EveryProcessorRoundsEachProductBeforeTheSum) {
    const FormulaCase cases[] = {
        {"linear: fused gives 2.20000005", Row(0.1f, 1, 0.7f), 4, false, static_cast<double>(2.19999981f)},
        {"geometric: fused gives 3.12399983", Row(1.1f, 1.2f, 0.7f), 3, false,
         static_cast<double>(3.12400007f)},
        {"geometric: fused gives 1.54100001", Row(1.1f, 1.1f, 0.1f), 3, false,
         static_cast<double>(1.54100013f)},
    };
    for (const FormulaCase& c : cases) {
        EXPECT_EQ(c.Row.GetValue(c.Level, c.DontRound), c.Expected) << c.What;
    }
}

TEST(Progression, LevelCapHoldsTheValueOfTheCappedLevel) {
    // With cap 3, level 5 is evaluated as level 3: 10 + 5 * 2 = 20. Without a cap it is 10 + 5 * 4
    // = 30. A cap takes effect only when it is above 0.
    const FormulaCase cases[] = {
        {"above the cap", Row(10, 1, 5, 3), 5, false, 20},
        {"at the cap", Row(10, 1, 5, 3), 3, false, 20},
        {"below the cap", Row(10, 1, 5, 3), 2, false, 15},
        {"cap 0 caps nothing", Row(10, 1, 5, 0), 5, false, 30},
        {"a negative cap caps nothing", Row(10, 1, 5, -2), 5, false, 30},
    };
    for (const FormulaCase& c : cases) {
        EXPECT_EQ(c.Row.GetValue(c.Level, c.DontRound), c.Expected) << c.What;
    }
}

TEST(Progression, RoundingFollowsTheRow) {
    // There are two modes. With Digits at 0 or below, ties go to the even number (2.5 gives 2) and
    // DontRound turns the rounding off. With Digits above 0, ties go away from zero (0.25 gives
    // 0.3, where ties to even would give 0.2) and DontRound is ignored. When the scale is too
    // large for a double, as with 400 digits, the value comes back unchanged.
    const FormulaCase cases[] = {
        {"not rounded", Row(2.5f, 1, 0, 0, false), 1, false, 2.5},
        {"whole, tie to even down", Row(2.5f, 1, 0, 0, true), 1, false, 2},
        {"whole, tie to even up", Row(3.5f, 1, 0, 0, true), 1, false, 4},
        {"whole, negative tie", Row(-2.5f, 1, 0, 0, true), 1, false, -2},
        {"whole, not a tie", Row(2.6f, 1, 0, 0, true), 1, false, 3},
        {"whole, but dontRound", Row(2.5f, 1, 0, 0, true), 1, true, 2.5},
        {"one digit, tie away from zero", Row(0.25f, 1, 0, 0, true, 1), 1, false, 0.3},
        {"one digit, negative tie", Row(-0.25f, 1, 0, 0, true, 1), 1, false, -0.3},
        {"digits round despite dontRound", Row(0.25f, 1, 0, 0, true, 1), 1, true, 0.3},
        {"two digits", Row(1.125f, 1, 0, 0, true, 2), 1, false, 1.13},
        {"negative digits mean whole numbers", Row(3.5f, 1, 0, 0, true, -1), 1, false, 4},
        {"more digits than a double holds", Row(0.25f, 1, 0, 0, true, 400), 1, false, 0.25},
        {"a huge value keeps its digits", Row(3e30f, 1, 0, 0, true, 3), 1, false, static_cast<double>(3e30f)},
    };
    for (const FormulaCase& c : cases) {
        EXPECT_EQ(c.Row.GetValue(c.Level, c.DontRound), c.Expected) << c.What;
    }
}

// Sheets can carry anything; the formula must answer for every row and every level.
TEST(Progression, BrokenConstantsAndExtremeLevelsGiveAValueWithoutFailing) {
    const std::vector<Progression> rows = {
        Row(kNaN, 1, 1),
        Row(1, kNaN, 1),
        Row(1, 2, kNaN),
        Row(kInf, 2, 1),
        Row(1, kInf, 1),
        Row(1, -kInf, 1),
        Row(1, 2, kInf),
        Row(-kInf, 1, kInf),
        Row(3e38f, 3e38f, 3e38f),
        Row(kNaN, 1, 1, 0, true),
        Row(kInf, 1, 1, 0, true, 3),
        Row(1, 2, 1, kIntMax, true, kIntMax),
        Row(1, 0, 1, kIntMin, true, kIntMin),
    };
    // The extremes matter because one below kIntMin does not fit an int32, and kIntMax asks for a
    // power far beyond any float.
    const std::int32_t levels[] = {kIntMin, -1, 0, 1, 2, 1000, kIntMax};
    for (const Progression& row : rows) {
        for (std::int32_t level : levels) {
            const double value = row.GetValue(level, false);
            const double rounded = row.GetRoundedValue(level);
            // The numbers themselves are not checked here, only that every call returns and that
            // the rounded value is NaN exactly when the plain one is; infinities must not turn
            // into NaN.
            EXPECT_TRUE(std::isnan(rounded) == std::isnan(value));
        }
    }
    EXPECT_TRUE(std::isnan(Row(kNaN, 1, 1, 0, true).GetValue(2, false)));
    // Doubling that many times exceeds the float range and must end at infinity, not wrap or stop
    // at a largest value.
    EXPECT_EQ(Row(1, 2, 1).GetValue(kIntMax, false), std::numeric_limits<double>::infinity());
}

// From 1000 up, everything below the thousands is cut off, so 12345 gives 12000; smaller values
// such as 999 stay whole.
TEST(Progression, RoundedValueKeepsTheLeadingThousandsGroup) {
    EXPECT_EQ(Row(12345, 1, 0).GetRoundedValue(1), 12000);
    EXPECT_EQ(Row(999, 1, 0).GetRoundedValue(1), 999);
    // Rounded to a whole number first: 1999.5 ties to 2000.
    EXPECT_EQ(Row(1999.5f, 1, 0, 0, true).GetRoundedValue(1), 2000);
}

// The result is compared by address: Find points into the caller's vector and makes no copy, so
// the pointer lasts only as long as the vector is neither destroyed nor reallocated.
TEST(Progression, FindTakesTheFirstRowOfTheType) {
    std::vector<Progression> rows = {Row(1, 1, 0), Row(2, 1, 0), Row(3, 1, 0)};
    rows[0].Type = GameParamType::Timer;
    rows[1].Type = GameParamType::Soft;
    rows[2].Type = GameParamType::Soft;
    EXPECT_EQ(Progression::Find(rows, GameParamType::Soft), &rows[1]);
    EXPECT_EQ(Progression::Find(rows, GameParamType::SessionN), nullptr);
    EXPECT_EQ(Progression::Find({}, GameParamType::Soft), nullptr);
}

}  // namespace
}  // namespace Game::Balance
