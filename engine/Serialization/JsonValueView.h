#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Engine {

// One value of a JSON text that JsonCheck has accepted, read where it stands in the text: its kind,
// an object's members, an array's elements, a number's value. Nothing is copied or allocated, which
// lets a large text be looked into without building its value.
class JsonValueView {
  public:
    // The whole text's value.
    static JsonValueView Root(std::string_view text);

    bool IsObject() const { return First() == '{'; }
    bool IsArray() const { return First() == '['; }
    bool IsString() const { return First() == '"'; }
    bool IsNumber() const { return First() == '-' || (First() >= '0' && First() <= '9'); }

    // The value as it stands in the text (a string's quotes and escapes included).
    std::string_view Text() const;
    // An object's member of that name; nothing when it has none or is no object.
    std::optional<JsonValueView> Member(std::string_view name) const;
    // An array's first element; nothing when it is empty or no array.
    std::optional<JsonValueView> FirstElement() const;
    // The element after this one in its array.
    std::optional<JsonValueView> NextElement() const;
    // A number's value, as a double.
    double Number() const;

  private:
    JsonValueView(std::string_view text, std::size_t at) : _text(text), _at(at) {}

    char First() const { return _at < _text.size() ? _text[_at] : '\0'; }
    // Where the value starting at `at` ends.
    std::size_t End(std::size_t at) const;
    std::size_t SkipWhitespace(std::size_t at) const;

    std::string_view _text;
    std::size_t _at;
};

}  // namespace Engine
