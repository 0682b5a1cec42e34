#include "engine/Serialization/JsonNumber.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Engine {

bool ReadJsonNumber(std::string_view text, double& value) {
    // strtod needs the text to end in a zero; the numbers of a save are short, so they are copied
    // onto the stack, and only an unusually long one makes a string.
    std::array<char, 64> shortText{};
    std::string longText;
    const char* start = nullptr;
    if (text.size() < shortText.size()) {
        std::memcpy(shortText.data(), text.data(), text.size());
        start = shortText.data();
    } else {
        longText.assign(text);
        start = longText.c_str();
    }
    errno = 0;
    value = std::strtod(start, nullptr);
    return errno != ERANGE;
}

}  // namespace Engine
