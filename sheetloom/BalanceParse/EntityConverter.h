#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Serialization/FieldVisitor.h"

namespace Sheetloom::BalanceParse {

// Turns the text of one sheet cell into a value of a field's type, written straight into the field.
// Bad text never stops an import: it logs "Cant convert ..." and stores the type's default.
//
// Numbers are read the way the balance sheets are written whatever the spreadsheet's language: a
// decimal comma or point ("1,5" and "1.5" are both 1.5), digits grouped by blanks or no-break spaces
// ("1 000"), an exponent ("1e3"). A comma is never a thousands separator. Whole-number fields round
// to the nearest integer, halves to the even one (2.5 gives 2, 3.5 gives 4).
class EntityConverter {
  public:
    // The enum value name an empty cell stands for, in any letter case.
    static constexpr std::string_view NONE = "none";

    // Stores the value of `value` (nullopt: an absent cell) into `out`, a field of `type`. A class
    // built from one string passes on whatever its constructor throws.
    static void Convert(const Engine::FieldType& type, std::optional<std::string_view> value, void* out);
    // Stores the type's default value into `out`. A type that cannot be built without arguments or
    // assigned logs an error, and `out` keeps its value (false).
    static bool GetDefaultValue(const Engine::FieldType& type, void* out);
    // The number the text stands for, or nullopt (also for NaN, infinities and numbers beyond the
    // range of a float).
    static std::optional<float> TryParseFloat(std::string_view str);

    // The text form of a value for messages: numbers, bools, enum names, strings; other values give
    // their type's name.
    static std::string ToText(const Engine::FieldType& type, const void* value);
};

}  // namespace Sheetloom::BalanceParse
