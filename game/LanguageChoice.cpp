/*
 * Decides which language the texts use and keeps the player's pick between runs. Choose applies a
 * language and writes its code to the store; ApplyAtStart reads it back through Stored and falls
 * back to StartLanguage. Both directions go through CodeOf, so what is written can be recognised
 * later.
 */
#include "game/LanguageChoice.h"

#include <string>

#include "engine/Core/Log.h"
#include "engine/Store/KeyValueStore.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Localization/StartLanguage.h"

namespace Game {

using Korvel::Localization::Language;
using Korvel::Localization::Localization;
using Korvel::Localization::StartLanguage;

namespace {

// Whatever is not Ru comes out as "en", so a further language needs a branch here and a place in
// the list in Stored.
std::string_view CodeOf(Language language) {
    return language == Language::Ru ? "ru" : "en";
}

}  // namespace

std::optional<Language> LanguageChoice::Stored() {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    if (!store.Has(KEY)) {
        return std::nullopt;
    }
    const std::string code = store.GetString(KEY);
    for (const Language language : {Language::Ru, Language::En}) {
        // The match is exact: "ru" gives Ru, while "RU" matches nothing and ends in the error
        // below.
        if (code == CodeOf(language)) {
            return language;
        }
    }
    Engine::Log::Error(
        "The language stored under '{}' is '{}', which the game has no texts in; the texts "
        "follow the system's locale until a language is picked in the settings",
        KEY, code);
    return std::nullopt;
}

void LanguageChoice::Choose(Language language) {
    // Checked before anything changes, so a refused language leaves both the current texts and the
    // stored pick alone.
    if (!Korvel::Localization::HasTexts(language)) {
        Engine::Log::Error("The game has no texts in {}; the language stays {}",
                           Engine::EnumToString(language),
                           Engine::EnumToString(Localization::CurrentLanguage()));
        return;
    }
    Localization::ApplyLanguage(language);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    store.SetString(KEY, std::string(CodeOf(language)));
    store.Save();
}

void LanguageChoice::ApplyAtStart() {
    // A language without texts does not count as requested. When one does count, Stored is not
    // called and the saved pick stays as it is for later starts.
    const bool requested = Korvel::Localization::HasTexts(StartLanguage::Requested());
    const std::optional<Language> stored = requested ? std::nullopt : Stored();
    const Language language = stored ? *stored : StartLanguage::Get();
    Localization::ApplyLanguage(language);
    Engine::Log::Info("Texts are in {} ({})", Engine::EnumToString(language),
                      requested ? "asked for on the command line"
                      : stored  ? "picked in the settings"
                                : "from the system's locale");
}

}  // namespace Game
