#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Engine {

// Parsing of JSON texts from outside the program (assets, saves, settings). Nesting deeper than
// kMaximumDepth is refused before parsing: the JSON library recurses once per level when it copies
// or writes a value, and a hostile text nested thousands deep would overflow the stack. Texts larger
// than kMaximumSize are refused before parsing too (files before they are read): the parsed value
// takes many times the text's memory, and no asset, save or setting of the game comes near it.
// Parsing takes time linear in the text's size, however many keys an object has; a key that appears
// twice in one object makes the text invalid.
class JsonText {
  public:
    static constexpr int kMaximumDepth = 64;
    static constexpr std::size_t kMaximumSize = std::size_t{4} << 20;

    // Parses `text` into `out`. On failure returns false and sets `error` to a one-line reason.
    static bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error);
    // Reads and parses a file; the error names what went wrong (not the file; callers add it).
    static bool ParseFile(const std::string& path, nlohmann::ordered_json& out, std::string& error);
    // Compact text, keys in their stored order.
    static std::string Dump(const nlohmann::ordered_json& value);
};

}  // namespace Engine
