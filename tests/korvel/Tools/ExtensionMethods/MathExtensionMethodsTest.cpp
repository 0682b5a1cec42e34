/*
 * Checks the numeric, vector, direction and string helpers with fixed inputs and expected results,
 * mostly at their limits. The cases centre on strict comparison, zero as a positive number, and
 * conversions that would leave the int range. The tests keep no shared state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "korvel/Tools/ExtensionMethods/MathExtensionMethods.h"
#include "korvel/Tools/ExtensionMethods/UsefulExtensionsMethods.h"
#include "korvel/Tools/ExtensionMethods/VectorExtensionMethods.h"

namespace {

using namespace Korvel::Tools::ExtensionMethods;
using Korvel::Tools::Direction;

TEST(MathExtensionMethodsTest, EqualToIsStrictlyBelowThePrecision) {
    struct Case {
        double A, B, Precision;
        bool Expected;
    };
    // The difference must be strictly below the precision, so equal numbers with precision 0 are
    // not equal, nor are 2 and 1 with precision 1. The cases also run as floats, where 1.1f - 1.0f
    // is about 0.10000002, still above 0.1f.
    const Case cases[] = {
        {1.0, 1.1, 0.1, false},  // 0.1000000000000000888 is not below 0.1
        {1.0, 1.05, 0.1, true}, {1.0, 1.0, 0.0, false}, {2.0, 1.0, 1.0, false}, {-1.0, -1.00001, 1e-4, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualTo(c.A, c.B, c.Precision), c.Expected) << c.A << " vs " << c.B;
        EXPECT_EQ(EqualTo(static_cast<float>(c.A), static_cast<float>(c.B), static_cast<float>(c.Precision)),
                  c.Expected)
            << c.A << " vs " << c.B << " as floats";
    }
}

TEST(MathExtensionMethodsTest, RangesAndSigns) {
    // The sum is limited to the range on both sides of zero: 9 + 5 = 14 becomes 10, and -9 - 5 =
    // -14 becomes -10.
    EXPECT_FLOAT_EQ(IncInRange(9.0f, 5.0f, 10.0f), 10.0f);
    EXPECT_FLOAT_EQ(IncInRange(-9.0f, -5.0f, 10.0f), -10.0f);
    EXPECT_FLOAT_EQ(IncInRange(3.0f, 5.0f, 10.0f), 8.0f);
    EXPECT_FLOAT_EQ(ClampRange(-20.0f, 10.0f), -10.0f);
    EXPECT_FLOAT_EQ(ClampRange(4.0f, 10.0f), 4.0f);
    EXPECT_FLOAT_EQ(Clamp(5.0f, 6.0f, 8.0f), 6.0f);
    EXPECT_DOUBLE_EQ(Clamp(9.0, 6.0, 8.0), 8.0);

    // Zero counts as positive, so it pairs with 7 but not with -1 in the checks below.
    EXPECT_EQ(Positiveness(0), 1);
    EXPECT_EQ(Positiveness(-0.5f), -1);
    EXPECT_EQ(Positiveness(0.0f), 1);
    EXPECT_FALSE(SamePositiveness(0, -1));
    EXPECT_TRUE(SamePositiveness(-2, -3));
    EXPECT_TRUE(SamePositiveness(0, 7));
    EXPECT_FALSE(SamePositiveness(0.0f, -0.1f));
    EXPECT_TRUE(SamePositiveness(-2.0f, -3.0f));
}

TEST(MathExtensionMethodsTest, AbsAndRoundingKeepToTheIntRange) {
    EXPECT_EQ(Abs(-3), 3);
    // The positive counterpart of the lowest int does not fit an int, so the result stops at the
    // highest one, which is one less.
    EXPECT_EQ(Abs(std::numeric_limits<int>::min()), std::numeric_limits<int>::max());
    EXPECT_FLOAT_EQ(Abs(-2.5f), 2.5f);
    EXPECT_DOUBLE_EQ(Abs(-2.5), 2.5);

    // Floor goes towards minus infinity; a plain cast would cut -1.5 to -1.
    EXPECT_EQ(FloorToInt(-1.5f), -2);
    EXPECT_EQ(CeilToInt(-1.5f), -1);
    EXPECT_EQ(FloorToInt(2.0f), 2);
    EXPECT_EQ(CeilToInt(2.0001f), 3);
    // Casting a float outside the int range, or NaN, is undefined in C++. The helpers therefore
    // give the nearest limit, and 0 for NaN.
    EXPECT_EQ(FloorToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(CeilToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(FloorToInt(std::nanf("")), 0);
}

TEST(VectorExtensionMethodsTest, ActOnBothComponents) {
    EXPECT_EQ(Divide({3.0f, -6.0f}, 2.0f), glm::vec2(1.5f, -3.0f));
    EXPECT_EQ(Multiply({3.0f, -6.0f}, 2.0f), glm::vec2(6.0f, -12.0f));
    EXPECT_EQ(Ceil({1.2f, -1.2f}), glm::vec2(2.0f, -1.0f));
}

TEST(UsefulExtensionsMethodsTest, DirectionsAndStrings) {
    struct Case {
        Direction Value;
        glm::vec2 Step;
        bool Vertical;
    };
    // Up is positive y. None gives a zero step and counts as not vertical.
    const Case cases[] = {
        {Direction::Up, {0, 1}, true},    {Direction::Right, {1, 0}, false},
        {Direction::Down, {0, -1}, true}, {Direction::Left, {-1, 0}, false},
        {Direction::None, {0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToVec2(c.Value), c.Step) << static_cast<int>(c.Value);
        EXPECT_EQ(ToVec3(c.Value), glm::vec3(c.Step, 0.0f)) << static_cast<int>(c.Value);
        EXPECT_EQ(IsVertical(c.Value), c.Vertical) << static_cast<int>(c.Value);
    }

    // A std::string can't be built from a null pointer, so null has to be caught before any such
    // conversion.
    const char* absent = nullptr;
    EXPECT_TRUE(IsNullOrEmpty(absent));
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_TRUE(IsNullOrEmpty(std::string()));
    EXPECT_FALSE(IsNullOrEmpty(std::string(" ")));
}

}  // namespace
