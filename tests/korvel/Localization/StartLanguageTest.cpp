/*
 * Checks how the first language is chosen: from a locale name, from the environment's locale
 * variables, or from an explicit request that overrides both. The first two tests run tables of
 * cases and touch no shared state; the last one sets a request that outlives the call, so it
 * withdraws it at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "korvel/Localization/StartLanguage.h"

namespace {

using Korvel::Localization::Language;
using Korvel::Localization::StartLanguage;

TEST(StartLanguageTest, ReadsTheLanguageCodeOfALocaleName) {
    // The code is the part before the first "_", "-", "." or "@", and only exactly "ru" gives
    // Russian: "ru.UTF-8" yields "ru", "rue_UA" yields "rue", and "_ru" yields nothing. Everything
    // else falls back to English.
    const std::vector<std::pair<std::string, Language>> cases = {
        {"ru", Language::Ru},
        {"ru_RU", Language::Ru},
        {"ru_RU.UTF-8", Language::Ru},
        {"ru_UA.KOI8-U", Language::Ru},
        {"ru_RU@euro", Language::Ru},
        {"ru.UTF-8", Language::Ru},
        {"ru-RU", Language::Ru},
        {"en_US.UTF-8", Language::En},
        {"de_DE.UTF-8", Language::En},
        {"C", Language::En},
        {"C.UTF-8", Language::En},
        {"POSIX", Language::En},
        {"", Language::En},
        {"rue_UA", Language::En},  // Rusyn: a language of its own, not Russian
        {"RU_RU", Language::En},   // locale names are lower case
        {"_ru", Language::En},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(StartLanguage::FromLocale(locale), expected) << '"' << locale << '"';
    }
}

struct EnvironmentCase {
    std::map<std::string, std::string> Variables;
    Language Expected;
    const char* Why;
};

TEST(StartLanguageTest, TheFirstSetLocaleVariableDecidesAsForEveryPosixProgram) {
    const std::vector<EnvironmentCase> cases = {
        {{}, Language::En, "nothing set"},
        {{{"LANG", "ru_RU.UTF-8"}}, Language::Ru, "LANG alone"},
        {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, Language::Ru, "LC_MESSAGES before LANG"},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "ru_RU.UTF-8"}},
         Language::En,
         "LC_ALL before all"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ru_RU.UTF-8"}},
         Language::Ru,
         "empty ones are unset"},
        {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, Language::En, "C is English"},
        {{{"LC_CTYPE", "ru_RU.UTF-8"}}, Language::En, "other categories do not count"},
    };
    for (const EnvironmentCase& c : cases) {
        // Behaves like getenv: null for a variable that is not set, which differs from one set to
        // an empty text.
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = c.Variables.find(name);
            return found != c.Variables.end() ? found->second.c_str() : nullptr;
        };
        EXPECT_EQ(StartLanguage::FromEnvironment(lookup), c.Expected) << c.Why;
    }
}

TEST(StartLanguageTest, ALanguageAskedForWinsOverTheSystems) {
    const Language system = StartLanguage::FromEnvironment();
    // Chosen to differ from the system's language, so the check below cannot pass by chance on any
    // machine.
    const Language other = system == Language::Ru ? Language::En : Language::Ru;
    StartLanguage::Request(other);
    EXPECT_EQ(StartLanguage::Get(), other);
    // None withdraws the request, and the system's language counts again.
    StartLanguage::Request(Language::None);
    EXPECT_EQ(StartLanguage::Get(), system);
}

}  // namespace
