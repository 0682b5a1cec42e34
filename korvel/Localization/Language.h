#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Korvel::Localization {

// A language the game has texts in. Its value is its column in every entry's list of translations.
enum class Language : std::int32_t {
    None = -1,
    Ru = 0,
    En = 1,
};

}  // namespace Korvel::Localization

template <>
struct Engine::EnumInfo<Korvel::Localization::Language> {
    using E = Korvel::Localization::Language;
    static constexpr std::string_view Name = "Language";
    static constexpr std::array Entries = {EnumEntry{E::None, "None"}, EnumEntry{E::Ru, "Ru"},
                                           EnumEntry{E::En, "En"}};
};

namespace Korvel::Localization {

// Whether the game has texts in `language`: every declared language but None.
constexpr bool HasTexts(Language language) {
    return language != Language::None && !Engine::EnumName(language).empty();
}

}  // namespace Korvel::Localization
