/*
 * Prepares the rows of the localization asset and reads texts from them by language. OnParsed
 * lowers the tokens and fills gaps in place; GetDictionary then copies one language's column into
 * a map, while Get scans the rows for a single text. In all three the first row of a token wins,
 * so a later duplicate has no effect on the result.
 */
#include "korvel/Localization/LocalizationsContainer.h"

#include <optional>
#include <unordered_set>

#include "engine/Core/Log.h"
#include "korvel/Localization/Token.h"
#include "korvel/Tools/EnumTools.h"

namespace Korvel::Localization {
namespace {

void WarnDuplicate(const std::string& token) {
    Engine::Log::Warning("\"{}\" token already exists in localization", token);
}

// The column of a language's texts, or nothing for a language that has none.
std::optional<std::size_t> ColumnOf(Language language) {
    // None is -1, which the cast below would turn into a huge index, so it is turned away here.
    if (!HasTexts(language)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(language);
}

}  // namespace

std::unordered_map<std::string, std::string> LocalizationsContainer::GetDictionary(Language language) {
    std::unordered_map<std::string, std::string> dictionary;
    const std::optional<std::size_t> column = ColumnOf(language);
    if (!column) {
        Engine::Log::Error("There are no texts in the language {}", Engine::EnumToString(language));
        return dictionary;
    }
    const LocalizationsContainer* container = Instance();
    if (container == nullptr) {
        return dictionary;  // the missing asset is reported by the resource store
    }
    for (const LocalizationData& entry : container->Localization) {
        if (dictionary.contains(entry.Token)) {
            WarnDuplicate(entry.Token);
            continue;
        }
        if (*column >= entry.Translations.size()) {
            Engine::Log::Warning("\"{}\" token has no {} text in localization; the token is shown",
                                 entry.Token, Engine::EnumToString(language));
            // An empty text is stored instead of skipping the row: Localized reads it as missing
            // and shows the token, and a later row with the same token still counts as a duplicate
            // and cannot take its place.
            dictionary.emplace(entry.Token, std::string());
            continue;
        }
        dictionary.emplace(entry.Token, entry.Translations[*column]);
    }
    return dictionary;
}

std::string LocalizationsContainer::Get(std::string_view token, Language language) {
    const LocalizationsContainer* container = Instance();
    const std::optional<std::size_t> column = ColumnOf(language);
    // Whatever is missing, be it the asset, the language, the row or the column, the token comes
    // back as given.
    if (container == nullptr || !column) {
        return std::string(token);
    }
    for (const LocalizationData& entry : container->Localization) {
        if (entry.Token == token) {
            return *column < entry.Translations.size() ? entry.Translations[*column] : std::string(token);
        }
    }
    return std::string(token);
}

void LocalizationsContainer::OnParsed() {
    const std::vector<Language> languages = [] {
        std::vector<Language> all = Tools::EnumTools::GetValues<Language>(false);
        std::erase(all, Language::None);
        return all;
    }();
    // The width comes from the last language's value: with En last, 1 + 1 gives 2 columns.
    const std::size_t columns = static_cast<std::size_t>(languages.back()) + 1;

    std::unordered_set<std::string> seen;
    for (LocalizationData& entry : Localization) {
        // Lowered before the duplicate test, so "Music" and "music" count as the same token.
        entry.Token = ToLowerToken(entry.Token);
        if (!seen.insert(entry.Token).second) {
            WarnDuplicate(entry.Token);
            // A duplicate stays in the list without being filled in, which is enough because
            // lookups stop at the first row.
            continue;
        }
        // Short rows only grow, and extra cells are kept. A row with just a Russian text goes from
        // 1 cell to 2, and the loop below then writes the token into the blank English one.
        if (entry.Translations.size() < columns) {
            entry.Translations.resize(columns);
        }
        // "empty" is the one token whose texts are meant to be blank.
        if (entry.Token == "empty") {
            // Skipped only after the resize, so this row still has a cell for each language and
            // GetDictionary does not report it as lacking a text.
            continue;
        }
        for (const Language language : languages) {
            std::string& text = entry.Translations[static_cast<std::size_t>(language)];
            if (text.empty()) {
                text = entry.Token;
            }
        }
    }
}

}  // namespace Korvel::Localization
