/*
 * Finds values in a JSON text by scanning forward from an offset. A view is only the text and the
 * place where a value starts: Root gives the first, Member and FirstElement step inside a value,
 * and NextElement steps over one by finding its End. Nothing is remembered between calls, so each
 * one scans again and a late member costs a pass over all those before it. The scans rely on
 * closed strings and balanced brackets, and the text must outlive its views.
 */
#include "engine/Serialization/JsonValueView.h"

#include <string>

#include "engine/Serialization/JsonCheck.h"
#include "engine/Serialization/JsonNumber.h"

namespace Engine {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the string starting at `at` ends, past its closing quote.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    for (++at; text[at] != '"'; ++at) {
        if (text[at] == '\\') {
            ++at;
        }
    }
    return at + 1;
}

// Whether the quoted key stands for `name`.
bool KeyIs(std::string_view quoted, std::string_view name) {
    // Without escapes the bytes between the quotes are the key itself, and no string has to be
    // built.
    if (quoted.find('\\') == std::string_view::npos) {
        return quoted.substr(1, quoted.size() - 2) == name;
    }
    std::string key;
    JsonCheck::AppendUnescaped(quoted, key);
    return key == name;
}

}  // namespace

JsonValueView JsonValueView::Root(std::string_view text) {
    const JsonValueView start(text, text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);
    return {text, start.SkipWhitespace(start._at)};
}

std::size_t JsonValueView::SkipWhitespace(std::size_t at) const {
    while (at < _text.size() &&
           (_text[at] == ' ' || _text[at] == '\t' || _text[at] == '\n' || _text[at] == '\r')) {
        ++at;
    }
    return at;
}

std::size_t JsonValueView::End(std::size_t at) const {
    const char first = _text[at];
    if (first == '"') {
        return StringEnd(_text, at);
    }
    if (first == '{' || first == '[') {
        int depth = 0;
        while (true) {
            const char c = _text[at];
            // Strings are jumped over whole, so that brackets inside them do not count towards the
            // depth.
            if (c == '"') {
                at = StringEnd(_text, at);
                continue;
            }
            ++at;
            if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return at;
            }
        }
    }
    // Numbers, true, false and null have no closing mark; they run up to a delimiter or the end of
    // the text.
    while (at < _text.size() && std::string_view(",]} \t\n\r").find(_text[at]) == std::string_view::npos) {
        ++at;
    }
    return at;
}

std::string_view JsonValueView::Text() const {
    return _text.substr(_at, End(_at) - _at);
}

std::optional<JsonValueView> JsonValueView::Member(std::string_view name) const {
    if (!IsObject()) {
        return std::nullopt;
    }
    std::size_t at = SkipWhitespace(_at + 1);
    // An empty object has its closing brace here, so the loop is not entered. When a key is
    // repeated, the first one wins.
    while (_text[at] == '"') {
        const std::size_t keyEnd = StringEnd(_text, at);
        // The inner skip stops at the colon and the 1 steps past it.
        const std::size_t value = SkipWhitespace(SkipWhitespace(keyEnd) + 1);
        if (KeyIs(_text.substr(at, keyEnd - at), name)) {
            return JsonValueView(_text, value);
        }
        const std::size_t after = SkipWhitespace(End(value));
        if (_text[after] != ',') {
            break;
        }
        at = SkipWhitespace(after + 1);
    }
    return std::nullopt;
}

std::optional<JsonValueView> JsonValueView::FirstElement() const {
    if (!IsArray()) {
        return std::nullopt;
    }
    const std::size_t at = SkipWhitespace(_at + 1);
    if (_text[at] == ']') {
        return std::nullopt;
    }
    return JsonValueView(_text, at);
}

// Meant for array elements only: from a member's value it would land on the next member's key. The
// last element is followed by a bracket and the root by the end of the text, and both give
// nothing.
std::optional<JsonValueView> JsonValueView::NextElement() const {
    const std::size_t after = SkipWhitespace(End(_at));
    if (after >= _text.size() || _text[after] != ',') {
        return std::nullopt;
    }
    return JsonValueView(_text, SkipWhitespace(after + 1));
}

double JsonValueView::Number() const {
    const std::string_view text = Text();
    double value = 0.0;
    ReadJsonNumber(text, value);
    return value;
}

}  // namespace Engine
