#pragma once

#include <cstddef>
#include <string_view>

namespace Engine {

// Well-formed UTF-8 as the JSON texts of the game are held to: no overlong forms, no surrogates,
// nothing past U+10FFFF.
class Utf8 {
  public:
    Utf8() = delete;

    // The length of the well-formed sequence that starts at `at`, or 0 when none starts there.
    static std::size_t SequenceLength(std::string_view text, std::size_t at);
    static bool IsWellFormed(std::string_view text);
};

}  // namespace Engine
