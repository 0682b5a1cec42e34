/*
 * Fills a field, known only by its FieldType and address, from the text of a cell. Convert tries
 * the cases in a fixed order: strings, empty cells, types built from a string, bools, enums, and
 * last whatever is built from a number. The parsers return nullopt and the Store helpers false
 * when the text does not fit, and Convert then has ConversionError store the default and log the
 * text. Fields are written through void pointers, so the type passed must be the field's real one.
 */
#include "sheetloom/BalanceParse/EntityConverter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Core/Log.h"

namespace Sheetloom::BalanceParse {
namespace {

using Engine::FieldKind;
using Engine::FieldType;
using Engine::NumberKind;

// The no-break space is not in this set; TryParseFloat takes it out itself.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(kWhiteSpace);
    // Text of nothing but white space ends here, since substr would throw for a start at npos.
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(kWhiteSpace) - begin + 1);
}

// Folds only the ASCII letters, whatever the locale; other bytes, such as those of accented
// letters in UTF-8, must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Writes only after the range test passes, so a refused value leaves the field as it was. For an
// 8-bit signed field the test is -128 <= value < 128. Being negated, it refuses NaN too, whose
// conversion to an integer would be undefined.
template <class T>
bool StoreWhole(void* out, double value) {
    // Compare in double: the upper bounds of the 64-bit types round up, hence the strict test.
    if (!(value >= static_cast<double>(std::numeric_limits<T>::min()) &&
          value < static_cast<double>(std::numeric_limits<T>::max()) + 1.0)) {
        return false;
    }
    *static_cast<T*>(out) = static_cast<T>(value);
    return true;
}

// A whole number into a field of that kind; false when it is out of the kind's range.
bool StoreInteger(NumberKind kind, void* out, double whole) {
    switch (kind) {
        case NumberKind::Int8:
            return StoreWhole<std::int8_t>(out, whole);
        case NumberKind::Int16:
            return StoreWhole<std::int16_t>(out, whole);
        case NumberKind::Int32:
            return StoreWhole<std::int32_t>(out, whole);
        case NumberKind::Int64:
            return StoreWhole<std::int64_t>(out, whole);
        case NumberKind::UInt8:
            return StoreWhole<std::uint8_t>(out, whole);
        case NumberKind::UInt16:
            return StoreWhole<std::uint16_t>(out, whole);
        case NumberKind::UInt32:
            return StoreWhole<std::uint32_t>(out, whole);
        case NumberKind::UInt64:
            return StoreWhole<std::uint64_t>(out, whole);
        case NumberKind::Float:
            *static_cast<float*>(out) = static_cast<float>(whole);
            return true;
        case NumberKind::Double:
            *static_cast<double*>(out) = whole;
            return true;
    }
    return false;
}

// Rounding comes before the range test, so for a UInt8 field 255.4 becomes 255 and fits, while
// 255.5 goes to the even 256 and is refused. A false result comes only from the whole-number
// kinds.
bool StoreNumber(NumberKind kind, void* out, float value) {
    if (kind == NumberKind::Float) {
        *static_cast<float*>(out) = value;
        return true;
    }
    if (kind == NumberKind::Double) {
        // The sheet's number is a float: a double field gets it widened (0.1 gives 0.100000001490116).
        *static_cast<double*>(out) = static_cast<double>(value);
        return true;
    }
    // Nearest integer, halves to the even one (the default rounding mode).
    return StoreInteger(kind, out, std::nearbyint(static_cast<double>(value)));
}

// Reads the field at the width its kind gives. A UInt64 above the signed maximum comes back
// negative, and the floating kinds give 0, so ToText prints number fields of those three kinds
// itself.
std::int64_t ReadInteger(NumberKind kind, const void* value) {
    switch (kind) {
        case NumberKind::Int8:
            return *static_cast<const std::int8_t*>(value);
        case NumberKind::Int16:
            return *static_cast<const std::int16_t*>(value);
        case NumberKind::Int32:
            return *static_cast<const std::int32_t*>(value);
        case NumberKind::Int64:
            return *static_cast<const std::int64_t*>(value);
        case NumberKind::UInt8:
            return *static_cast<const std::uint8_t*>(value);
        case NumberKind::UInt16:
            return *static_cast<const std::uint16_t*>(value);
        case NumberKind::UInt32:
            return *static_cast<const std::uint32_t*>(value);
        case NumberKind::UInt64:
            return static_cast<std::int64_t>(*static_cast<const std::uint64_t*>(value));
        case NumberKind::Float:
        case NumberKind::Double:
            break;
    }
    return 0;
}

// Whether a plain decimal text ([digits][.digits][e[sign]digits], checked before) stands for a
// number of magnitude 1 or more: its first non-zero digit, moved by the exponent, is left of the
// point. Read from the text, so that it holds beyond the range of any floating type.
bool AtLeastOne(std::string_view text) {
    const std::size_t exponentAt = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponentAt);
    // Without a point, npos is cut down to the length of the mantissa, as if the point stood after
    // the last digit.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstDigit = mantissa.find_first_of("123456789");
    // Zero stays zero under any exponent, so "0e99" is below 1.
    if (firstDigit == std::string_view::npos) {
        return false;
    }
    // The power of ten of the first non-zero digit, before the exponent.
    const auto order = static_cast<std::int64_t>(point) - static_cast<std::int64_t>(firstDigit) -
                       (firstDigit < point ? 1 : 0);
    std::int64_t exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = text.substr(exponentAt + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            digits.remove_prefix(1);
        }
        // Any exponent past a billion says all there is to say; the text can be no longer than that.
        constexpr std::int64_t kEnough = 1'000'000'000;
        for (const char digit : digits) {
            // Capping at each digit keeps the product near ten billion at most, so a very long
            // exponent cannot overflow.
            exponent = std::min(kEnough, exponent * 10 + (digit - '0'));
        }
        exponent = negative ? -exponent : exponent;
    }
    // "0.05e3" has order -2 and exponent 3, giving 1: it is 50, so true. "250e-3" has order 2 and
    // exponent -3, giving -1: it is 0.25, so false.
    return order + exponent >= 0;
}

// Takes only the two words; "1", "0" or "yes" give nullopt, which Convert reports as an error.
std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "true")) {
        return true;
    }
    if (EqualsIgnoringCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

// A value name in any letter case, a decimal number, or names joined by commas (their values
// combined, as for flags).
std::optional<std::int64_t> ParseEnum(const FieldType& type, std::string_view text) {
    text = Trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    // A number is taken even when no value of the enum has it. If the digits do not fill the whole
    // text or overflow, the text is tried as names instead.
    if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '+') {
        // from_chars accepts a leading minus but no plus, so the plus is cut off.
        std::string_view digits = text[0] == '+' ? text.substr(1) : text;
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size()) {
            return number;
        }
    }
    std::int64_t combined = 0;
    std::size_t begin = 0;
    // Each turn takes one name up to the next comma. Two names with the values 1 and 4 combine to
    // 5. One unknown name refuses the whole cell, so no partial combination is stored.
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        const std::string_view name = Trim(
            text.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
        bool found = false;
        for (const Engine::EnumValueName& value : type.EnumValues) {
            if (EqualsIgnoringCase(value.Name, name)) {
                combined |= value.Value;
                found = true;
                break;
            }
        }
        if (!found) {
            return std::nullopt;
        }
        if (comma == std::string_view::npos) {
            return combined;
        }
        begin = comma + 1;
    }
}

// The default is stored first so that the message can show what the field now holds. Where the
// type has no default, the field keeps its value and the brackets in the message stay empty.
void ConversionError(const FieldType& type, std::string_view value, void* out) {
    const bool hasDefault = EntityConverter::GetDefaultValue(type, out);
    Engine::Log::Error("Cant convert {} to {}, returning default value ({})", value, type.FullName(),
                       hasDefault ? EntityConverter::ToText(type, out) : std::string());
}

}  // namespace

void EntityConverter::Convert(const FieldType& type, std::optional<std::string_view> value, void* out) {
    // Strings come first because they take the cell as it is, blanks included, and an empty or
    // absent cell is a proper value for them.
    if (type.Kind == FieldKind::String) {
        *static_cast<std::string*>(out) = value ? std::string(*value) : std::string();
        return;
    }
    // Empty cells take a default without a conversion error. A cell holding just a blank is not
    // empty: it goes on, and a bool, enum or number field then reports it.
    if (!value || value->empty()) {
        if (type.Kind == FieldKind::Enum) {
            for (const Engine::EnumValueName& named : type.EnumValues) {
                // A value with this name goes before the type's own default, which may be a
                // different value.
                if (EqualsIgnoringCase(named.Name, NONE)) {
                    StoreInteger(type.Number, out, static_cast<double>(named.Value));
                    return;
                }
            }
        }
        GetDefaultValue(type, out);
        return;
    }
    const std::string_view text = *value;
    // Tested before the kinds below, so a type with this hook gets the raw, untrimmed text
    // whatever its kind.
    if (type.FromString != nullptr) {
        type.FromString(out, std::string(text));
        return;
    }
    if (type.Kind == FieldKind::Bool) {
        if (const auto parsed = ParseBool(text)) {
            *static_cast<bool*>(out) = *parsed;
        } else {
            ConversionError(type, text, out);
        }
        return;
    }
    if (type.Kind == FieldKind::Enum) {
        const auto parsed = ParseEnum(type, text);
        // Text can name a valid number that the enum's underlying type cannot hold, such as 300
        // for UInt8; that is a conversion error as well.
        if (!parsed || !StoreInteger(type.Number, out, static_cast<double>(*parsed))) {
            ConversionError(type, text, out);
        }
        return;
    }
    // All types left are built from a number, so text that is not one fails here before their kind
    // matters.
    const auto number = TryParseFloat(text);
    if (!number) {
        ConversionError(type, text, out);
        return;
    }
    if (type.Kind == FieldKind::Number) {
        if (!StoreNumber(type.Number, out, *number)) {
            ConversionError(type, text, out);
        }
        return;
    }
    if (type.FromFloat != nullptr) {
        type.FromFloat(out, *number);
        return;
    }
    // Reached by a type that takes neither text nor a number, even when the cell holds a good
    // number.
    ConversionError(type, text, out);
}

// Reset is the only way to a default. The false result tells ConversionError not to print the
// field as one.
bool EntityConverter::GetDefaultValue(const FieldType& type, void* out) {
    if (type.Reset == nullptr) {
        Engine::Log::Error("{}",
                           "A " + type.FullName() +
                               " cannot be built without arguments or assigned; the field keeps its value");
        return false;
    }
    type.Reset(out);
    return true;
}

// Works on a cleaned copy: "1 000,5" becomes "1000.5" and gives 1000.5. The grammar is checked by
// hand before from_chars runs, because from_chars alone would also accept "inf" and "nan" and
// would stop quietly at trailing text.
std::optional<float> EntityConverter::TryParseFloat(std::string_view str) {
    std::string text;
    text.reserve(str.size());
    for (std::size_t i = 0; i < str.size(); ++i) {
        if (str[i] == ' ') {
            continue;
        }
        // The no-break space is two bytes in UTF-8, so the second one is stepped over here and the
        // loop skips the first.
        if (str.substr(i, 2) == "\xC2\xA0") {
            ++i;
            continue;
        }
        // Every comma becomes a point, so "1,000" reads as 1, and "1,000,5" ends up with two
        // points and is refused below.
        text += str[i] == ',' ? '.' : str[i];
    }
    std::string_view rest = Trim(text);

    // [sign] (digits [. digits] | . digits) [(e|E) [sign] digits]
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    std::size_t i = 0;
    // Moves the shared position i past a run of digits and returns the length of the run, which
    // may be 0.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
            ++i;
        }
        return i - start;
    };
    std::size_t mantissaDigits = digits();
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, while "." and a lone sign do
    // not.
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        ++i;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) {
            ++i;
        }
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (digits() == 0) {
            return std::nullopt;
        }
    }
    // Anything left over, as in "12%" or "1.2.3", refuses the whole text instead of giving the
    // number in front.
    if (i != rest.size()) {
        return std::nullopt;
    }

    // The text is plain now; "+" was taken off above since from_chars does not take it.
    const char* first = rest.data();
    const char* last = rest.data() + rest.size();
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Too large is refused; too small for a float is as good as zero. Out of a float's range a
        // number is too large exactly when it is at least 1.
        if (AtLeastOne(rest)) {
            return std::nullopt;
        }
        value = 0.0f;
    } else if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    // The sign was taken off with the prefix, so it is put back here.
    return negative ? -value : value;
}

std::string EntityConverter::ToText(const FieldType& type, const void* value) {
    switch (type.Kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(value) ? "true" : "false";
        case FieldKind::Number:
            if (type.Number == NumberKind::Float) {
                return fmt::format("{}", *static_cast<const float*>(value));
            }
            if (type.Number == NumberKind::Double) {
                return fmt::format("{}", *static_cast<const double*>(value));
            }
            // Printed unsigned here, because through ReadInteger the largest value,
            // 18446744073709551615, would show as -1.
            if (type.Number == NumberKind::UInt64) {
                return std::to_string(*static_cast<const std::uint64_t*>(value));
            }
            return std::to_string(ReadInteger(type.Number, value));
        case FieldKind::Enum: {
            const std::int64_t number = ReadInteger(type.Number, value);
            // The first name with this number is used. Combined flags without a name of their own,
            // such as 5 from 1 and 4, come out as the number.
            for (const Engine::EnumValueName& named : type.EnumValues) {
                if (named.Value == number) {
                    return std::string(named.Name);
                }
            }
            return std::to_string(number);
        }
        case FieldKind::String:
            return *static_cast<const std::string*>(value);
        default:
            return type.FullName();
    }
}

}  // namespace Sheetloom::BalanceParse
