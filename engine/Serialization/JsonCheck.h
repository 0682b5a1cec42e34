#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Tells whether JsonText::Parse would take a text, without building its value: the same limits of
// size and nesting, the same grammar (a byte order mark allowed at the start, well-formed UTF-8,
// numbers that fit a double) and the same refusal of a key that appears twice in one object. The
// keys it compares are kept in buffers reused from one check to the next, so that checking texts of
// a size it has seen before allocates nothing. Time is linear in the text's size apart from sorting
// each object's keys.
class JsonCheck {
  public:
    bool Accepts(std::string_view text);

    // Appends the characters a JSON string stands for; `quoted` is the string as it stands in a text
    // that Accepts took, quotes included.
    static void AppendUnescaped(std::string_view quoted, std::string& out);

  private:
    bool Value(int depth);
    bool Object(int depth);
    bool Array(int depth);
    bool String();
    bool Number();
    bool Literal(std::string_view word);
    // Four hex digits after "\u"; sets `unit`.
    bool HexUnit(std::uint32_t& unit);
    void SkipWhitespace();
    bool At(char c) const { return _at < _text.size() && _text[_at] == c; }
    // Whether the keys from `first` on (one object's) are all different.
    bool KeysDiffer(std::size_t first);

    std::string_view _text;
    std::size_t _at = 0;
    // The unescaped keys of the open objects, one after the other, and where each one lies.
    std::string _keyText;
    std::vector<std::pair<std::size_t, std::size_t>> _keys;
    std::vector<std::string_view> _sortedKeys;
};

}  // namespace Engine
