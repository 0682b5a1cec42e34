/*
 * Pins down a number that keeps a source value beside the value multiplied by its coefficient.
 * Setting goes through the coefficient, while changing adds the same raw amount to both. Updates
 * are announced through an event, which the tests count to tell a real copy from a skipped one.
 * The remaining tests cover conversion to 32-bit integers, including input out of range, and the
 * text form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "game/Model/Numbers/BigNumber.h"

namespace Game::Model::Numbers {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// A number whose stored record carries another coefficient than 1.
void LoadCoefficient(BigNumber& number, double coefficient) {
    // The object stands for the number's own record, so the coefficient arrives the way a saved
    // one would. The value is left out, and tests that need one set it afterwards.
    nlohmann::ordered_json json = {{"_boostK", coefficient}};
    Engine::JsonReader reader(json, "test");
    reader(nullptr, number);
}

TEST(BigNumber, ChangesAreNotMultipliedButSetValuesAre) {
    BigNumber number;
    LoadCoefficient(number, 2.0);
    // The source is 2 and the coefficient 2, so the value is 4. The later change adds 5 to each: 4
    // + 5 = 9 and 2 + 5 = 7.
    number.SetValue(2.0);
    ASSERT_EQ(number.Value(), 4.0);

    number.Change(5.0);
    EXPECT_EQ(number.Value(), 9.0);
    EXPECT_EQ(number.SourceValue(), 7.0);
    EXPECT_EQ(number.Delta(), 5.0);

    // Setting discards the earlier change altogether: the value is 5 * 2, with nothing left of the
    // 9.
    number.SetValue(5.0);
    EXPECT_EQ(number.Value(), 10.0);
    EXPECT_EQ(number.SourceValue(), 5.0);
    EXPECT_EQ(number.GetValue(3.0), 6.0);
}

TEST(BigNumber, EveryChangeRaisesUpdatedOnce) {
    BigNumber number(1.0);
    int updates = 0;
    // Subscribed after construction, so the starting value is not counted. The value then runs 1,
    // 3, 4, 6.
    number.UpdatedEvent.Subscribe([&] { ++updates; });
    number.SetValue(3.0);
    number.Change(1.0);
    number.Change(BigNumber(2.0));
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(number.Value(), 6.0);
}

TEST(BigNumber, IntValueRoundsTiesToEvenAndStaysInRange) {
    struct Case {
        double Value;
        std::int32_t Expected;
    };
    // Amounts outside the 32-bit range stop at its ends instead of wrapping, and NaN becomes 0.
    const Case cases[] = {{2.5, 2},        {3.5, 4},         {-1.5, -2},      {-2.5, -2},
                          {0.49999, 0},    {2.51, 3},        {1e10, kIntMax}, {-1e10, kIntMin},
                          {kInf, kIntMax}, {-kInf, kIntMin}, {kNaN, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BigNumber(c.Value).IntValue(), c.Expected) << c.Value;
    }
}

TEST(BigNumber, BoostKTruncatesTheLoadedCoefficient) {
    struct Case {
        double Coefficient;
        std::int32_t Expected;
    };
    // The fraction is cut toward zero, so -2.9 gives -2 and not -3.
    const Case cases[] = {{1.0, 1}, {2.9, 2}, {-2.9, -2}, {1e12, kIntMax}, {-1e12, kIntMin}};
    for (const Case& c : cases) {
        BigNumber number;
        LoadCoefficient(number, c.Coefficient);
        EXPECT_EQ(number.BoostK(), c.Expected) << c.Coefficient;
    }
}

TEST(BigNumber, CopyFromIgnoresDifferencesBelowTheTolerance) {
    struct Case {
        double Present;
        double Source;
        bool Copies;
    };
    // A gap of 0.00005 is ignored and one of 0.0001 from zero is taken. NaN on either side counts
    // as different, so a number can both become NaN and recover from it.
    const Case cases[] = {
        {1.0, 1.00005, false}, {1.0, 0.99995, false}, {0.0, 1e-4, true},
        {1.0, 2.0, true},      {1.0, kNaN, true},     {kNaN, 1.0, true},
    };
    for (const Case& c : cases) {
        BigNumber number(c.Present);
        int updates = 0;
        number.UpdatedEvent.Subscribe([&] { ++updates; });
        number.CopyFrom(BigNumber(c.Source));
        EXPECT_EQ(updates, c.Copies ? 1 : 0) << c.Present << " <- " << c.Source;
        if (c.Copies) {
            // NaN never equals itself, so for that source the update count above is what shows the
            // copy.
            EXPECT_TRUE(number.SourceValue() == c.Source || std::isnan(c.Source));
        } else {
            EXPECT_EQ(number.SourceValue(), c.Present);
        }
    }
}

TEST(BigNumber, CopyFromAppliesItsOwnCoefficient) {
    BigNumber copy;
    LoadCoefficient(copy, 2.0);
    BigNumber source;
    LoadCoefficient(source, 10.0);
    source.SetValue(3.0);

    // Only the source value 3 crosses over. The source's multiplied value of 30 plays no part, and
    // the copy's own coefficient gives 6.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.SourceValue(), 3.0);
    EXPECT_EQ(copy.Value(), 6.0);
}

TEST(BigNumber, ToStringIsTheShortestDecimalText) {
    EXPECT_EQ(BigNumber(10.0).ToString(), "10");
    EXPECT_EQ(BigNumber(2.5).ToString(), "2.5");
    EXPECT_EQ(BigNumber(-0.125).ToString(), "-0.125");
}

}  // namespace
}  // namespace Game::Model::Numbers
