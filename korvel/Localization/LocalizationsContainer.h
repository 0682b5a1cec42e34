#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Serialization/FieldVisitor.h"
#include "korvel/Localization/Language.h"
#include "korvel/Localization/LocalizationData.h"
#include "korvel/Tools/IParsable.h"
#include "korvel/Tools/SingletonSettingsAsset.h"

namespace Korvel::Localization {

// The game's texts, one entry per token, filled from the localisation sheet by the balance import and
// read at run time from the settings asset "LocalizationsContainer":
//
//     {"$type": "LocalizationsContainer",
//      "Localization": [{"Token": "music", "Translations": ["Музыка", "Music"]}, ...]}
class LocalizationsContainer : public Tools::SingletonSettingsAsset<LocalizationsContainer>,
                               public Tools::IParsable {
  public:
    std::string_view TypeName() const override { return "LocalizationsContainer"; }
    void Fields(Engine::FieldVisitor& v) override { v("Localization", Localization); }

    // Token → text in `language`, over the loaded table in order. The first entry of a token wins;
    // each later one is skipped with a warning. An entry without a text in that language maps to
    // the empty text (its token is shown), with a warning. Empty for a language without texts
    // (None) or when the table is missing.
    static std::unordered_map<std::string, std::string> GetDictionary(Language language);
    // The text in `language` of the first entry whose token is exactly `token`; `token` itself when
    // there is no such entry or it has no text in that language.
    static std::string Get(std::string_view token, Language language);

    // After the import: tokens in lower case, one translation per language, and every empty text
    // (except those of the token "empty") replaced by the token. Duplicated tokens are reported and
    // left as they are.
    void OnParsed() override;

    std::vector<LocalizationData> Localization;
};

}  // namespace Korvel::Localization
