/*
 * Appends each visited field to one string as compact JSON, with no tree in between. Each visit
 * calls Begin for the comma and key and then appends its value; the Begin and End calls for
 * objects and arrays add the brackets and keep _depth, which tells a top-level value from a nested
 * one. No list of open containers is kept: the last character written shows whether a comma is
 * due. Begin and End calls must therefore pair up, and the caller must leave the buffer alone
 * until the writing is done.
 */
#include "engine/Serialization/JsonTextWriter.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Resources/Asset.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/Utf8.h"

namespace Engine {
namespace {

// The double nearest to the shortest decimal that reads back as `value`, as JsonWriter stores a float.
double ShortestFloat(float value) {
    // The shortest text of a float is far below 31 characters, and the last byte is kept for the
    // terminator, which format_to_n does not write but strtod needs.
    char buffer[32];
    const auto result = fmt::format_to_n(buffer, sizeof(buffer) - 1, "{}", value);
    *result.out = '\0';
    // Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives
    // the double that prints as 0.1.
    return std::strtod(buffer, nullptr);
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Char may be signed, and the bytes of non-ASCII UTF-8 characters would then be
                // negative and pass for control characters; the cast lets them through unescaped.
                if (static_cast<unsigned char>(c) < 0x20) {
                    const auto byte = static_cast<unsigned char>(c);
                    const std::array<char, 6> escape = {
                        '\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
                    out.append(escape.data(), escape.size());
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

JsonTextWriter::JsonTextWriter(std::string& out) : _out(out) {
    _out.clear();
}

void JsonTextWriter::AppendString(std::string& out, std::string_view text) {
    if (Utf8::IsWellFormed(text)) {
        AppendEscaped(out, text);
        return;
    }
    // Broken UTF-8 comes only from a damaged text; the JSON library replaces it the way the stored
    // texts always have.
    out += JsonText::Dump(nlohmann::ordered_json(text));
}

void JsonTextWriter::Begin(const char* name) {
    if (_depth == 0) {
        return;
    }
    // A closed string ends in a quote, so a bracket can be the last character only when the
    // container was just opened. After {"a":1 a field "b" gets a comma first, while after a lone {
    // it does not.
    if (_out.back() != '{' && _out.back() != '[') {
        _out += ',';
    }
    // Array elements are visited with a null name and get no key.
    if (name != nullptr) {
        AppendString(_out, name);
        _out += ':';
    }
}

template <class T>
void JsonTextWriter::AppendInteger(T value) {
    // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so to_chars cannot
    // run out of room. It writes no terminator; result.ptr marks the end.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    _out.append(digits.data(), result.ptr);
}

void JsonTextWriter::AppendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The JSON library's own shortest form, so the text is the one it would write.
    std::array<char, 64> digits{};
    // Whole values keep a fraction, 100 being written as 100.0, which JsonReader still accepts for
    // an integer field.
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
}

void JsonTextWriter::VisitBool(const char* name, bool& value) {
    Begin(name);
    _out += value ? "true" : "false";
}

void JsonTextWriter::VisitNumber(const char* name, NumberRef number) {
    Begin(name);
    switch (number.Kind) {
        case NumberKind::Float:
            AppendDouble(_out, ShortestFloat(*static_cast<float*>(number.Address)));
            break;
        case NumberKind::Double:
            AppendDouble(_out, *static_cast<double*>(number.Address));
            break;
        case NumberKind::Int8:
            AppendInteger(*static_cast<std::int8_t*>(number.Address));
            break;
        case NumberKind::Int16:
            AppendInteger(*static_cast<std::int16_t*>(number.Address));
            break;
        case NumberKind::Int32:
            AppendInteger(*static_cast<std::int32_t*>(number.Address));
            break;
        case NumberKind::Int64:
            AppendInteger(*static_cast<std::int64_t*>(number.Address));
            break;
        case NumberKind::UInt8:
            AppendInteger(*static_cast<std::uint8_t*>(number.Address));
            break;
        case NumberKind::UInt16:
            AppendInteger(*static_cast<std::uint16_t*>(number.Address));
            break;
        case NumberKind::UInt32:
            AppendInteger(*static_cast<std::uint32_t*>(number.Address));
            break;
        case NumberKind::UInt64:
            AppendInteger(*static_cast<std::uint64_t*>(number.Address));
            break;
    }
}

void JsonTextWriter::VisitString(const char* name, std::string& value) {
    Begin(name);
    AppendString(_out, value);
}

void JsonTextWriter::VisitReference(const char* name, ReferenceSlot slot) {
    Begin(name);
    const auto* asset = dynamic_cast<const Asset*>(slot.Get(slot.Address));
    // A null reference, an object that is not an Asset and an asset without a path all end up
    // here, since dynamic_cast gives null for the first two.
    if (asset == nullptr || asset->Path().empty()) {
        _out += "null";
        return;
    }
    _out += "{\"asset\":";
    AppendString(_out, asset->Path());
    _out += '}';
}

bool JsonTextWriter::BeginObject(const char* name) {
    Begin(name);
    _out += '{';
    // Raised only after Begin, because the comma and key before the bracket belong to the
    // enclosing container.
    ++_depth;
    return true;
}

void JsonTextWriter::EndObject() {
    --_depth;
    _out += '}';
}

// The size is not needed, as the commas come from Begin; the caller visits the elements one by
// one.
bool JsonTextWriter::BeginArray(const char* name, std::size_t& /*size*/) {
    Begin(name);
    _out += '[';
    ++_depth;
    return true;
}

void JsonTextWriter::EndArray() {
    --_depth;
    _out += ']';
}

}  // namespace Engine
