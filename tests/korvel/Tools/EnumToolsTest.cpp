/*
 * Checks how enums are listed, turned into names and back, and wrapped in an EnumValue that
 * remembers which enum it came from. Shuffled gives one number two names, and Flag uses the sign
 * bit, which covers duplicates and negative values. The tests share no state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "korvel/Tools/EnumTools.h"
#include "korvel/Tools/EnumValue.h"
#include "tests/korvel/TestEnums.h"

namespace Korvel::Tools {
namespace {

using KorvelTests::Colour;
using KorvelTests::Flag;
using KorvelTests::Shuffled;

TEST(EnumTools, GetValuesIsInAscendingOrderOfValue) {
    // One and Uno are the same number, yet both declared names yield an entry, so that number
    // appears twice. Passing true leaves None out.
    EXPECT_EQ(EnumTools::GetValues<Shuffled>(false),
              (std::vector{Shuffled::Minus, Shuffled::None, Shuffled::One, Shuffled::Uno, Shuffled::Three}));
    EXPECT_EQ(EnumTools::GetValues<Shuffled>(true),
              (std::vector{Shuffled::Minus, Shuffled::One, Shuffled::Uno, Shuffled::Three}));
    // The sign bit makes the lowest value.
    EXPECT_EQ(EnumTools::GetValues<Flag>(true),
              (std::vector{Flag::Top, Flag::A, Flag::B, Flag::AB, Flag::C}));
}

TEST(EnumInfo, NamesAndValuesFindEachOther) {
    EXPECT_EQ(Engine::EnumName(Shuffled::Minus), "Minus");
    EXPECT_EQ(Engine::EnumName(Shuffled::Uno), "One");  // the first name of a number
    // No name is declared for 7, so EnumName gives empty text while EnumToString falls back to the
    // digits.
    EXPECT_EQ(Engine::EnumName(static_cast<Shuffled>(7)), "");
    EXPECT_EQ(Engine::EnumToString(static_cast<Shuffled>(7)), "7");
    EXPECT_EQ(Engine::EnumToString(Shuffled::Three), "Three");
    EXPECT_EQ(Engine::EnumFromName<Shuffled>("Uno"), Shuffled::One);
    EXPECT_EQ(Engine::EnumFromName<Shuffled>("three"), std::nullopt);  // names match exactly
    EXPECT_EQ(Engine::EnumFromName<Shuffled>(""), std::nullopt);
}

TEST(EnumValue, KnowsWhichEnumItBelongsTo) {
    const EnumValue red = Colour::Red;
    const EnumValue a = Flag::A;  // the same number in another enum
    EXPECT_TRUE(red.Is<Colour>());
    EXPECT_FALSE(red.Is<Flag>());
    EXPECT_TRUE(a.Is<Flag>());
    EXPECT_EQ(red.As<Colour>(), Colour::Red);
    EXPECT_EQ(red.Number(), a.Number());
    // Equality compares the enum as well as the number, so two values holding 1 still differ.
    EXPECT_NE(red, a);
    EXPECT_EQ(red, EnumValue(Colour::Red));
    EXPECT_EQ(red.TypeName(), "Colour");
}

TEST(EnumValue, TextIsTheNameOrTheNumber) {
    EXPECT_EQ(EnumValue(Colour::Red).ToString(), "Red");
    EXPECT_EQ(EnumValue(Colour::None).ToString(), "None");
    EXPECT_EQ(EnumValue(static_cast<Colour>(-4)).ToString(), "-4");
}

TEST(EnumValue, AnEmptyValueBelongsToNoEnum) {
    const EnumValue empty;
    EXPECT_FALSE(empty.HasValue());
    EXPECT_FALSE(empty.Is<Colour>());
    EXPECT_EQ(empty.ToString(), "");
    EXPECT_EQ(empty.TypeName(), "");
    // None is a real value of Colour, so it must not equal an EnumValue that was never given one.
    EXPECT_NE(empty, EnumValue(Colour::None));
    EXPECT_TRUE(EnumValue(Colour::None).HasValue());
}

}  // namespace
}  // namespace Korvel::Tools
