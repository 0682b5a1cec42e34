/*
 * Walks a JSON text once by recursive descent, with a single cursor that the grammar methods share
 * and move forward. Accepts resets the state, skips a leading byte order mark and hands over to
 * Value, which picks a method by the next character; objects and arrays call Value again for their
 * contents. The first failure travels back up as false, and the cursor is then left wherever it
 * stopped. Object keys are unescaped onto a stack shared by the nested objects and compared when
 * their object closes. Unescaping does no checks of its own, so it must run only on strings that
 * String has passed.
 */
#include "engine/Serialization/JsonCheck.h"

#include <algorithm>

#include "engine/Serialization/JsonNumber.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/Utf8.h"

namespace Engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for a character that is no hex digit; HexUnit relies on this to refuse an escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Writes the code point as one to four UTF-8 bytes, six bits to each continuation byte: 0x20AC
// becomes E2 82 AC.
void AppendCodePoint(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The four digits must already be known to be there and to be hex: a -1 from HexValue would be
// cast to a huge unsigned number and spoil the result.
std::uint32_t HexAt(std::string_view text, std::size_t at) {
    std::uint32_t unit = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        unit = unit * 16 + static_cast<std::uint32_t>(HexValue(text[at + i]));
    }
    return unit;
}

// Whether a number that a double cannot hold is too large rather than too small: its decimal
// exponent, digits before the point included, is positive.
bool Overflows(std::string_view number) {
    std::size_t at = number.front() == '-' ? 1 : 0;
    while (at < number.size() && number[at] == '0') {
        ++at;
    }
    // Counts the digits before the point without leading zeros, so 12e400 starts at 2 and ends at
    // 402.
    long long magnitude = 0;
    for (; at < number.size() && IsDigit(number[at]); ++at) {
        ++magnitude;
    }
    // With nothing but zeros before the point, each zero right after it lowers the exponent:
    // 0.001e400 gives -2 + 400 = 398, too large, while 1e-400 gives 1 - 400 = -399, too small.
    if (magnitude == 0 && at < number.size() && number[at] == '.') {
        for (++at; at < number.size() && number[at] == '0'; ++at) {
            --magnitude;
        }
    }
    const std::size_t exponent = number.find_first_of("eE");
    if (exponent != std::string_view::npos) {
        std::size_t digits = exponent + 1;
        const bool negative = number[digits] == '-';
        if (number[digits] == '-' || number[digits] == '+') {
            ++digits;
        }
        long long value = 0;
        // Stopping once the value reaches a billion keeps a very long exponent from overflowing
        // the integer; the sign of the sum is what matters.
        for (; digits < number.size() && value < 1'000'000'000; ++digits) {
            value = value * 10 + (number[digits] - '0');
        }
        magnitude += negative ? -value : value;
    }
    return magnitude > 0;
}

}  // namespace

bool JsonCheck::Accepts(std::string_view text) {
    if (text.size() > JsonText::kMaximumSize) {
        return false;
    }
    _text = text;
    _at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // A refused text returns early and leaves its keys behind, so the buffers are emptied here
    // rather than at the end.
    _keyText.clear();
    _keys.clear();
    SkipWhitespace();
    if (!Value(0)) {
        return false;
    }
    SkipWhitespace();
    // Anything left after the one top-level value refuses the text.
    return _at == _text.size();
}

void JsonCheck::SkipWhitespace() {
    while (_at < _text.size() &&
           (_text[_at] == ' ' || _text[_at] == '\t' || _text[_at] == '\n' || _text[_at] == '\r')) {
        ++_at;
    }
}

// `depth` is the number of containers already open, so the outermost object or array is checked at
// depth 1.
bool JsonCheck::Value(int depth) {
    if (_at >= _text.size()) {
        return false;
    }
    switch (_text[_at]) {
        case '{':
            return Object(depth + 1);
        case '[':
            return Array(depth + 1);
        case '"':
            return String();
        case 't':
            return Literal("true");
        case 'f':
            return Literal("false");
        case 'n':
            return Literal("null");
        default:
            return Number();
    }
}

bool JsonCheck::Object(int depth) {
    if (depth > JsonText::kMaximumDepth) {
        return false;
    }
    ++_at;
    SkipWhitespace();
    if (At('}')) {
        ++_at;
        return true;
    }
    // Keys before this index belong to the enclosing objects, which are still open.
    const std::size_t firstKey = _keys.size();
    while (true) {
        const std::size_t keyStart = _at;
        if (!At('"') || !String()) {
            return false;
        }
        const std::size_t unescapedStart = _keyText.size();
        AppendUnescaped(_text.substr(keyStart, _at - keyStart), _keyText);
        // Offsets are stored instead of views because a later key may make the text buffer
        // reallocate.
        _keys.emplace_back(unescapedStart, _keyText.size() - unescapedStart);
        SkipWhitespace();
        if (!At(':')) {
            return false;
        }
        ++_at;
        SkipWhitespace();
        if (!Value(depth)) {
            return false;
        }
        SkipWhitespace();
        if (At('}')) {
            ++_at;
            break;
        }
        if (!At(',')) {
            return false;
        }
        // After a comma the loop demands another key, so {"a":1,} is refused.
        ++_at;
        SkipWhitespace();
    }
    // Nested objects have removed their own keys by now, so the range from firstKey on holds this
    // object's keys alone.
    if (!KeysDiffer(firstKey)) {
        return false;
    }
    // The text is cut first, since its old length is read from the entry that the next line drops.
    _keyText.resize(_keys[firstKey].first);
    _keys.resize(firstKey);
    return true;
}

// Sorting brings equal keys side by side, so one pass over neighbours finds a duplicate. The views
// hold because the key text does not change during the call.
bool JsonCheck::KeysDiffer(std::size_t first) {
    _sortedKeys.clear();
    for (std::size_t i = first; i < _keys.size(); ++i) {
        _sortedKeys.push_back(std::string_view(_keyText).substr(_keys[i].first, _keys[i].second));
    }
    std::sort(_sortedKeys.begin(), _sortedKeys.end());
    return std::adjacent_find(_sortedKeys.begin(), _sortedKeys.end()) == _sortedKeys.end();
}

bool JsonCheck::Array(int depth) {
    if (depth > JsonText::kMaximumDepth) {
        return false;
    }
    ++_at;
    SkipWhitespace();
    if (At(']')) {
        ++_at;
        return true;
    }
    while (true) {
        if (!Value(depth)) {
            return false;
        }
        SkipWhitespace();
        if (At(']')) {
            ++_at;
            return true;
        }
        if (!At(',')) {
            return false;
        }
        ++_at;
        SkipWhitespace();
    }
}

bool JsonCheck::HexUnit(std::uint32_t& unit) {
    if (_at + 4 > _text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (HexValue(_text[_at + i]) < 0) {
            return false;
        }
    }
    unit = HexAt(_text, _at);
    _at += 4;
    return true;
}

bool JsonCheck::String() {
    ++_at;
    while (_at < _text.size()) {
        // Unsigned, since bytes of 0x80 and above could otherwise be negative and fail the control
        // character test below.
        const auto c = static_cast<unsigned char>(_text[_at]);
        if (c == '"') {
            ++_at;
            return true;
        }
        if (c < 0x20) {
            return false;
        }
        if (c != '\\') {
            const std::size_t length = Utf8::SequenceLength(_text, _at);
            if (length == 0) {
                return false;
            }
            _at += length;
            continue;
        }
        ++_at;
        if (_at >= _text.size()) {
            return false;
        }
        const char escaped = _text[_at++];
        if (escaped == 'u') {
            std::uint32_t unit = 0;
            // A low surrogate may not come first.
            if (!HexUnit(unit) || (unit >= 0xDC00 && unit <= 0xDFFF)) {
                return false;
            }
            // A high surrogate stands only with the low one after it.
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                std::uint32_t low = 0;
                if (!At('\\') || _at + 1 >= _text.size() || _text[_at + 1] != 'u') {
                    return false;
                }
                _at += 2;
                if (!HexUnit(low) || low < 0xDC00 || low > 0xDFFF) {
                    return false;
                }
            }
        } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
            return false;
        }
    }
    return false;
}

bool JsonCheck::Number() {
    const std::size_t start = _at;
    if (At('-')) {
        ++_at;
    }
    // A leading zero ends the whole part: in 01 the 1 stays unread, and the caller refuses it.
    if (At('0')) {
        ++_at;
    } else if (_at < _text.size() && IsDigit(_text[_at])) {
        while (_at < _text.size() && IsDigit(_text[_at])) {
            ++_at;
        }
    } else {
        return false;
    }
    if (At('.')) {
        ++_at;
        if (_at >= _text.size() || !IsDigit(_text[_at])) {
            return false;
        }
        while (_at < _text.size() && IsDigit(_text[_at])) {
            ++_at;
        }
    }
    if (At('e') || At('E')) {
        ++_at;
        if (At('+') || At('-')) {
            ++_at;
        }
        if (_at >= _text.size() || !IsDigit(_text[_at])) {
            return false;
        }
        while (_at < _text.size() && IsDigit(_text[_at])) {
            ++_at;
        }
    }
    // A number too large for a double is refused; one too small reads as zero.
    const std::string_view number = _text.substr(start, _at - start);
    double value = 0.0;
    // The range error alone does not tell too large from too small, so Overflows decides: 1e400 is
    // refused, 1e-400 accepted.
    return ReadJsonNumber(number, value) || !Overflows(number);
}

bool JsonCheck::Literal(std::string_view word) {
    // substr stops at the end of the text, so a cut-off word simply compares unequal.
    if (_text.substr(_at, word.size()) != word) {
        return false;
    }
    _at += word.size();
    return true;
}

void JsonCheck::AppendUnescaped(std::string_view quoted, std::string& out) {
    const std::string_view text = quoted.substr(1, quoted.size() - 2);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            out += text[at];
            continue;
        }
        const char escaped = text[++at];
        switch (escaped) {
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t code = HexAt(text, at + 1);
                at += 4;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    // `at` is on the last digit of the first unit, so the backslash and u take the
                    // next two places and the low unit's digits begin at +3.
                    const std::uint32_t low = HexAt(text, at + 3);
                    // Each surrogate brings ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    at += 6;
                }
                AppendCodePoint(code, out);
                break;
            }
            // The quote, backslash and slash stand for themselves.
            default:
                out += escaped;
        }
    }
}

}  // namespace Engine
