/*
 * Turns the text of sheet cells into typed values and compares both the value and the logged
 * errors with what the import promises. Apart from the direct TryParseFloat checks, a conversion
 * goes through the local Convert helper, which puts a start value in place, passes the converter
 * its address together with the field type of T, and returns what is there afterwards. A start
 * value that differs from the expected one shows that the converter wrote over it. Errors are
 * counted with Engine::LogCapture, so a capture has to exist before the conversion it is meant to
 * observe.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Core/Log.h"
#include "game/Enums/GameParamType.h"
#include "game/Model/House/HouseType.h"
#include "sheetloom/BalanceParse/EntityConverter.h"

namespace {

using Sheetloom::BalanceParse::EntityConverter;

// An enum whose first value is not called None.
enum class Speed : std::int32_t { Slow = 0, Fast = 1 };

// A type built from the text of a cell.
struct Tag {
    Tag() = default;
    // The prefix shows in the result that this constructor ran, and not a plain copy of the cell's
    // text.
    explicit Tag(const std::string& text) : Text("tag:" + text) {}
    std::string Text;
};

// A type built from the number of a cell.
struct Scale {
    Scale() = default;
    // Doubling marks the value as built from a number: the cell "1,5" must come out as 3.
    explicit Scale(float value) : Value(value * 2) {}
    // The value of a default-built Scale, which differs from the 0 that a constructor call with
    // the number 0 would give.
    float Value = -1;
};

// A type whose values cannot be replaced once made.
struct Pinned {
    Pinned() = default;
    // Convert below still needs a copy to fill its local value from start and to return it;
    // assignment alone is ruled out.
    Pinned(const Pinned&) = default;
    Pinned& operator=(const Pinned&) = delete;
    std::int32_t X = 3;

    template <class V>
    void Fields(V& v) {
        v("X", X);
    }
};

// start stands for what a field held before the import. Without one, the value begins as T{}, so a
// test that must tell "set to the default" from "left alone" has to pass something else.
template <class T>
T Convert(std::optional<std::string_view> text, T start = T{}) {
    T value = start;
    EntityConverter::Convert(Engine::FieldTypeOf<T>(), text, &value);
    return value;
}

TEST(EntityConverterTest, NumbersTakeDecimalCommasBlanksAndRoundHalvesToEven) {
    // The comma and the point both mark decimals, so the two spellings give the same number.
    EXPECT_FLOAT_EQ(Convert<float>("1,5"), 1.5f);
    EXPECT_FLOAT_EQ(Convert<float>("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(Convert<float>("1 000"), 1000.0f);
    // C2 A0 is the UTF-8 no-break space. The literal is split because a hex escape takes as many
    // hex digits as follow it, and would otherwise swallow the zeros of "000".
    EXPECT_FLOAT_EQ(Convert<float>("1\xC2\xA0"
                                   "000,25"),
                    1000.25f);
    EXPECT_FLOAT_EQ(Convert<float>(" -2.5e1 "), -25.0f);
    EXPECT_FLOAT_EQ(Convert<float>("+.5"), 0.5f);
    // Starting from 7 shows that an empty cell, and likewise an absent one, resets the number to 0
    // instead of leaving the old value.
    EXPECT_FLOAT_EQ(Convert<float>("", 7.0f), 0.0f);
    EXPECT_FLOAT_EQ(Convert<float>(std::nullopt, 7.0f), 0.0f);
    // A half goes to its even neighbour: 2.5 gives 2 where rounding up would give 3, and 3.5 gives
    // 4 where cutting off would give 3.
    EXPECT_EQ(Convert<std::int32_t>("2.5"), 2);
    EXPECT_EQ(Convert<std::int32_t>("3.5"), 4);
    EXPECT_EQ(Convert<std::int32_t>("-2.5"), -2);
    EXPECT_EQ(Convert<std::int32_t>("-7"), -7);
    EXPECT_EQ(Convert<std::uint8_t>("255"), 255);
    // Too large for 32 bits, yet exact even in single precision: it is 9765625 times 1024, and
    // 9765625 fits in 24 bits.
    EXPECT_EQ(Convert<std::int64_t>("1e10"), 10000000000);
    EXPECT_DOUBLE_EQ(Convert<double>("1e3"), 1000.0);
    // A double gets the sheet's single-precision number, widened.
    EXPECT_DOUBLE_EQ(Convert<double>("0.1"), static_cast<double>(0.1f));
}

TEST(EntityConverterTest, BadNumbersLogTheirTextTypeAndDefault) {
    struct Case {
        std::string Text;
        // Only a part of the logged text, which is enough for Count; the 400 nines are therefore
        // checked by their first three.
        std::string Message;
    };
    // A comma can never group thousands: with a point as well, the number has two points.
    const Case floats[] = {{"abc", "Cant convert abc to float, returning default value (0)"},
                           {"1,000.5", "Cant convert 1,000.5 to float, returning default value (0)"},
                           {"1e", "Cant convert 1e to float"},
                           {"NaN", "Cant convert NaN to float"},
                           {"Infinity", "Cant convert Infinity to float"},
                           {"1e39", "Cant convert 1e39 to float"},
                           // Beyond a double as well: no less too large.
                           {"1e309", "Cant convert 1e309 to float"},
                           {"-1e309", "Cant convert -1e309 to float"},
                           {std::string(400, '9'), "Cant convert 999"},
                           {"0.00001e99999999999999999999", "Cant convert 0.00001e99999999999999999999"},
                           {"5%", "Cant convert 5% to float"}};
    for (const Case& c : floats) {
        Engine::LogCapture log;
        // The start of 9 must be gone: a cell that fails to convert stores the default and does
        // not keep the old value.
        EXPECT_FLOAT_EQ(Convert<float>(c.Text, 9.0f), 0.0f) << c.Text;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, c.Message), 1) << c.Text;
    }
    Engine::LogCapture log;
    // Integers outside the type's range are neither wrapped nor clamped: 300 would wrap to 44 or
    // clamp to 255, but gives 0 with an error. The same goes for -1 below a uint8_t and 3e9 above
    // the int32_t limit of 2147483647.
    EXPECT_EQ(Convert<std::uint8_t>("300", 5), 0);
    EXPECT_EQ(Convert<std::uint8_t>("-1", 5), 0);
    EXPECT_EQ(Convert<std::int32_t>("3e9", 5), 0);
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Error, "Cant convert 300 to std::uint8_t, returning default value (0)"),
        1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Cant convert -1 to std::uint8_t"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Cant convert 3e9 to std::int32_t"), 1);
}

TEST(EntityConverterTest, BoolsAreTrueOrFalseInAnyCase) {
    EXPECT_TRUE(Convert<bool>("TRUE"));
    EXPECT_TRUE(Convert<bool>(" true "));
    EXPECT_FALSE(Convert<bool>("False", true));
    EXPECT_FALSE(Convert<bool>("", true));
    Engine::LogCapture log;
    // Digits and other words for yes are errors, even where a reader would take them for true. The
    // start of true shows that false was stored.
    EXPECT_FALSE(Convert<bool>("1", true));
    EXPECT_FALSE(Convert<bool>("yes", true));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Cant convert 1 to bool, returning default value (false)"),
              1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Cant convert yes to bool"), 1);
}

TEST(EntityConverterTest, EnumsTakeNamesInAnyCaseAndNumbers) {
    using Game::Enums::GameParamType;
    using Game::Model::House::HouseType;
    EXPECT_EQ(Convert<GameParamType>("soft"), GameParamType::Soft);
    EXPECT_EQ(Convert<GameParamType>(" TotalPlayTime "), GameParamType::TotalPlayTime);
    // A number stands for the enum value directly; 3 is also what the two names joined below add
    // up to.
    EXPECT_EQ(Convert<HouseType>("3"), HouseType::Environment);
    // Names joined by commas combine their values, as for flags: Simple | Energy.
    EXPECT_EQ(Convert<HouseType>("Simple, Energy"), HouseType::Environment);
    // An empty cell is the value named none, or the value 0 when there is none.
    EXPECT_EQ(Convert<HouseType>("", HouseType::Energy), HouseType::None);
    // Speed has no value named None, so the absent cell falls back to the value 0, which is Slow.
    EXPECT_EQ(Convert<Speed>(std::nullopt, Speed::Fast), Speed::Slow);

    Engine::LogCapture log;
    // An unknown name gives the same default as an empty cell, but with an error; Energy, the
    // start value, is not kept.
    EXPECT_EQ(Convert<HouseType>("Castle", HouseType::Energy), HouseType::None);
    EXPECT_EQ(
        log.Count(Engine::LogLevel::Error,
                  "Cant convert Castle to Game::Model::House::HouseType, returning default value (None)"),
        1);
}

TEST(EntityConverterTest, StringsAreTheCellAsItIs) {
    EXPECT_EQ(Convert<std::string>(std::nullopt, "old"), "");
    // The leading blank and the semicolon stay, unlike in number, bool and enum cells, where
    // blanks around the text are dropped.
    EXPECT_EQ(Convert<std::string>(" Materials/Road ;x"), " Materials/Road ;x");
}

TEST(EntityConverterTest, ClassesAreBuiltFromTheTextOrTheNumber) {
    EXPECT_EQ(Convert<Tag>("red").Text, "tag:red");
    // An empty cell gives a default-built Tag. Had the text constructor run on the empty text, the
    // result would be "tag:".
    EXPECT_EQ(Convert<Tag>("").Text, "");
    EXPECT_FLOAT_EQ(Convert<Scale>("1,5").Value, 3.0f);
    // Again the default object: building from the number 0 would give 0 and not -1.
    EXPECT_FLOAT_EQ(Convert<Scale>("").Value, -1.0f);
    Engine::LogCapture log;
    // Scale(4) holds 8 before the call, so -1 proves that a default-built Scale replaced it.
    EXPECT_FLOAT_EQ(Convert<Scale>("big", Scale(4)).Value, -1.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Cant convert big to"), 1);
}

TEST(EntityConverterTest, ATypeWithoutADefaultToStoreKeepsItsValue) {
    Engine::LogCapture log;
    EXPECT_EQ(Convert<Pinned>("").X, 3);
    EXPECT_EQ(Convert<Pinned>("5").X, 3);
    // Both conversions end here, the empty cell and the "5", since storing a Pinned needs the
    // deleted assignment. Only the "5" also counts as a failed conversion.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "cannot be built without arguments or assigned"), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Cant convert 5 to"), 1);
}

TEST(EntityConverterTest, TryParseFloatAcceptsOnlyWholeNumbers) {
    EXPECT_EQ(EntityConverter::TryParseFloat("12,5"), 12.5f);
    // Numbers too small for the type become 0 instead of failing, in contrast to numbers too
    // large. 1e-50 is below a float's range only; 1e-400 is below a double's as well.
    EXPECT_EQ(EntityConverter::TryParseFloat("1e-50"), 0.0f);
    EXPECT_EQ(EntityConverter::TryParseFloat("1e-400"), 0.0f);
    EXPECT_EQ(EntityConverter::TryParseFloat("0." + std::string(400, '0') + "1"), 0.0f);
    // The exponent has more digits than a 64-bit integer can hold, and still has to be understood
    // as a very small number.
    EXPECT_EQ(EntityConverter::TryParseFloat("1000e-99999999999999999999"), 0.0f);
    EXPECT_EQ(EntityConverter::TryParseFloat("- 5"), -5.0f);
    // The result is an optional, so these lines ask whether there is a number at all; a
    // successfully parsed 0 would fail them.
    EXPECT_FALSE(EntityConverter::TryParseFloat("."));
    EXPECT_FALSE(EntityConverter::TryParseFloat("1.2.3"));
    EXPECT_FALSE(EntityConverter::TryParseFloat("0x10"));
    EXPECT_FALSE(EntityConverter::TryParseFloat("5-"));
}

}  // namespace
