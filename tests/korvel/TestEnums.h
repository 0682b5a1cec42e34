/*
 * Supplies small enums and their hand-written EnumInfo tables, with values that are awkward on
 * purpose: unordered, negative, duplicated or made of several bits. The tables repeat the order of
 * the declarations, and an enumerator added above needs its own entry below.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace KorvelTests {

// Declared out of value order, with a negative value and two names for one number.
enum class Shuffled : std::int32_t { Three = 3, None = 0, Minus = -1, One = 1, Uno = 1 };

// Flags of one bit and of several, including the sign bit.
enum class Flag : std::int32_t {
    None = 0,
    A = 1,
    B = 2,
    // Equals A | B (1 | 2 = 3), so the number 3 has a name of its own besides being two flags.
    AB = 3,
    C = 4,
    // The literal is unsigned and too large for int32_t; without the cast the enumerator would be
    // a narrowing error. The value becomes -2147483648.
    Top = static_cast<std::int32_t>(0x80000000u),
};

enum class Colour : std::int32_t { None = 0, Red = 1 };

}  // namespace KorvelTests

template <>
struct Engine::EnumInfo<KorvelTests::Shuffled> {
    using E = KorvelTests::Shuffled;
    static constexpr std::string_view Name = "Shuffled";
    // One and Uno both hold 1, so a search by number meets One first.
    static constexpr std::array Entries = {EnumEntry{E::Three, "Three"}, EnumEntry{E::None, "None"},
                                           EnumEntry{E::Minus, "Minus"}, EnumEntry{E::One, "One"},
                                           EnumEntry{E::Uno, "Uno"}};
};

template <>
struct Engine::EnumInfo<KorvelTests::Flag> {
    using E = KorvelTests::Flag;
    static constexpr std::string_view Name = "Flag";
    static constexpr std::array Entries = {EnumEntry{E::None, "None"}, EnumEntry{E::A, "A"},
                                           EnumEntry{E::B, "B"},       EnumEntry{E::AB, "AB"},
                                           EnumEntry{E::C, "C"},       EnumEntry{E::Top, "Top"}};
};

template <>
struct Engine::EnumInfo<KorvelTests::Colour> {
    using E = KorvelTests::Colour;
    static constexpr std::string_view Name = "Colour";
    static constexpr std::array Entries = {EnumEntry{E::None, "None"}, EnumEntry{E::Red, "Red"}};
};
