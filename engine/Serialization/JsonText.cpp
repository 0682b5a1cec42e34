#include "engine/Serialization/JsonText.h"

#include <fmt/core.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>
#include <vector>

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

using Json = nlohmann::ordered_json;

// Builds the parsed value from the parser's events. The library's own builder looks each key up in
// its object before adding it, which takes time quadratic in the keys of one object; this one adds
// keys at the end, and refuses a key that appears twice in one object, which would be read as
// whichever of its values a reader happened to find.
class TreeBuilder {
  public:
    explicit TreeBuilder(Json& root) : _root(root) {}

    const std::string& Error() const { return _error; }

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Json::number_integer_t value) { return Add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) { return Add(value); }
    bool string(Json::string_t& value) { return Add(std::move(value)); }
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t /*elements*/) { return Open(Json::object()); }
    bool start_array(std::size_t /*elements*/) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& key) {
        if (!_open.back().Keys.insert(key).second) {
            _error = fmt::format("not valid JSON: the key \"{}\" appears twice in one object", key);
            return false;
        }
        _key = std::move(key);
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& e) {
        _error = fmt::format("not valid JSON: {}", e.what());
        return false;
    }

  private:
    struct Container {
        Json* Value;
        std::unordered_set<std::string> Keys;  // of an object
    };

    // Puts the value in the innermost open container, or makes it the whole text's value.
    Json* Place(Json&& value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Json& container = *_open.back().Value;
        if (container.is_array()) {
            container.get_ref<Json::array_t&>().push_back(std::move(value));
            return &container.get_ref<Json::array_t&>().back();
        }
        auto& members = container.get_ref<Json::object_t&>();
        members.emplace_back(std::move(_key), std::move(value));
        return &members.back().second;
    }
    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }
    // The open containers are each the last value of the one around it, so adding to the innermost
    // never moves them.
    bool Open(Json&& container) {
        _open.push_back({Place(std::move(container)), {}});
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    Json& _root;
    std::vector<Container> _open;
    std::string _key;
    std::string _error;
};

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
    if (NestingDepth(text, kMaximumDepth) > kMaximumDepth) {
        error = fmt::format("nested deeper than {} levels", kMaximumDepth);
        return false;
    }
    Json parsed;
    TreeBuilder builder(parsed);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        error = builder.Error().empty() ? std::string("not valid JSON") : builder.Error();
        return false;
    }
    out = std::move(parsed);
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
