/*
 * Answers lookups from one dictionary shared by the whole program, which ApplyLanguage replaces as
 * a whole with the one LocalizationsContainer builds.
 */
#include "korvel/Localization/Localization.h"

#include "engine/Core/Log.h"
#include "korvel/Localization/LocalizationsContainer.h"
#include "korvel/Localization/Token.h"

namespace Korvel::Localization {

std::string Localization::Localized(std::string_view token, std::span<const std::string> values) {
    // The token is lowered only for the search, to match the container's lowered keys; the
    // fallback keeps the caller's spelling. An empty text counts as missing.
    const auto found = _dictionary.find(ToLowerToken(token));
    std::string text =
        found != _dictionary.end() && !found->second.empty() ? found->second : std::string(token);
    // Each value takes the first "##" left, so a value that brings its own "##" hands it to the next.
    for (const std::string& value : values) {
        const std::size_t at = text.find(VALUE_CHAR);
        if (at == std::string::npos) {
            break;
        }
        // For "## of ##" with 3 and 10, the first pass gives "3 of ##" and the second "3 of 10".
        text.replace(at, VALUE_CHAR.size(), value);
    }
    return text;
}

void Localization::ApplyLanguage(Language language) {
    if (!HasTexts(language)) {
        Engine::Log::Error("Cannot apply the language {}: the game has no texts in it; the texts stay in {}",
                           Engine::EnumToString(language), Engine::EnumToString(_currentLanguage));
        return;
    }
    // Language and dictionary both change before the event, so a listener that asks for its texts
    // again gets the new ones.
    SetCurrentLanguage(language);
    _dictionary = LocalizationsContainer::GetDictionary(language);
    LanguageChangedEvent.Raise();
}

void Localization::Reset() {
    _dictionary.clear();
    _currentLanguage = Language::Ru;
    LanguageChangedEvent.Clear();
}

}  // namespace Korvel::Localization
