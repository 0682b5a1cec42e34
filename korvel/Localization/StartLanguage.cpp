/*
 * Resolves the start language from a stored request or, without one, from the first usable locale
 * variable, cut down to its language code.
 */
#include "korvel/Localization/StartLanguage.h"

#include <array>
#include <cstdlib>

namespace Korvel::Localization {

Language StartLanguage::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier] (or a tag such as "ru-RU"): only the language code counts.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    // Without a separator the whole string is the code; the match is case-sensitive, so "RU" gives
    // En.
    return code == "ru" ? Language::Ru : Language::En;
}

Language StartLanguage::FromEnvironment(const EnvironmentLookup& lookup) {
    static constexpr std::array kVariables = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* variable : kVariables) {
        const char* value = lookup(variable);
        // An empty value counts as unset, but "C" ends the search with En.
        if (value != nullptr && *value != '\0') {
            return FromLocale(value);
        }
    }
    return Language::En;
}

Language StartLanguage::FromEnvironment() {
    return FromEnvironment([](const char* variable) -> const char* { return std::getenv(variable); });
}

Language StartLanguage::Get() {
    return HasTexts(_requested) ? _requested : FromEnvironment();
}

}  // namespace Korvel::Localization
