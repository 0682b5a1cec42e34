/*
 * Converts between JSON values and text, reporting unusable input through `error` and a false
 * return. ParseFile passes the file's content to Parse, so both apply the same limits on size and
 * depth.
 */
#include "engine/Serialization/JsonText.h"

#include <fmt/core.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

// The deepest nesting of arrays and objects in the text, stopping early past `limit`.
int NestingDepth(std::string_view text, int limit) {
    // Counts brackets without checking that they match, which is left to the parser. Brackets
    // inside strings are skipped, so [{"a":"]"}] has depth 2.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) {
                return deepest;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string TooLarge(std::size_t size) {
    return fmt::format("{} bytes, larger than the {} MB a JSON text may have", size,
                       JsonText::kMaximumSize >> 20);
}

}  // namespace

bool JsonText::Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
    if (text.size() > kMaximumSize) {
        error = TooLarge(text.size());
        return false;
    }
    // Runs before parsing, so a text nested too deeply is turned down before a tree is built. A
    // depth equal to the limit passes.
    if (NestingDepth(text, kMaximumDepth) > kMaximumDepth) {
        error = fmt::format("nested deeper than {} levels", kMaximumDepth);
        return false;
    }
    try {
        // `out` is assigned only once parsing has succeeded, so it keeps its old value on an
        // error.
        out = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = fmt::format("not valid JSON: {}", e.what());
        return false;
    }
    return true;
}

bool JsonText::ParseFile(const std::string& path, nlohmann::ordered_json& out, std::string& error) {
    // Opening at the end makes tellg() give the size. Binary mode keeps line endings untranslated,
    // so the count read can equal that size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "cannot be opened";
        return false;
    }
    // Sized before it is read, so that a huge file costs no memory.
    const std::streamoff size = file.tellg();
    if (size < 0) {
        error = "cannot be read";
        return false;
    }
    if (static_cast<std::uint64_t>(size) > kMaximumSize) {
        error = TooLarge(static_cast<std::size_t>(size));
        return false;
    }
    std::string content(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    file.read(content.data(), size);
    // A short read, as when the file has shrunk since it was sized, is an error and not a shorter
    // text.
    if (file.gcount() != size) {
        error = "cannot be read";
        return false;
    }
    return Parse(content, out, error);
}

// Writes everything on one line (indent -1) and leaves non-ASCII characters unescaped.
std::string JsonText::Dump(const nlohmann::ordered_json& value) {
    // Invalid UTF-8 in a stored text is replaced rather than thrown on.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Engine
