#pragma once

#include <string>
#include <vector>

namespace Korvel::Localization {

// One text of the game: its token and its translations, one per language in the order of the
// Language values (Russian first, then English).
struct LocalizationData {
    std::string Token;
    std::vector<std::string> Translations;

    template <class V>
    void Fields(V& v) {
        v("Token", Token);
        v("Translations", Translations);
    }
};

}  // namespace Korvel::Localization
