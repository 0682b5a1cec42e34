#pragma once

#include <string>
#include <vector>

#include "engine/Serialization/FieldAttributes.h"

namespace Korvel::Localization {

// One text of the game: its token and its translations, one per language in the order of the
// Language values (Russian first, then English).
struct LocalizationData {
    std::string Token;
    std::vector<std::string> Translations;

    template <class V>
    void Fields(V& v) {
        v("Token", Token);
        // A sheet row holds the texts in the two cells after the token, Russian then English.
        v("Translations", Translations, Engine::RepetitiveTableValuesAttribute{2, false});
    }
};

}  // namespace Korvel::Localization
