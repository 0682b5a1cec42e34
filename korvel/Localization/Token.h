#pragma once

#include <string>
#include <string_view>

namespace Korvel::Localization {

// Tokens are ASCII keys ("rate_title"); the table stores them in lower case and look-ups lower-case
// what they are given, so "Rate_Title" finds the same text.
inline std::string ToLowerToken(std::string_view token) {
    std::string lower(token);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace Korvel::Localization
