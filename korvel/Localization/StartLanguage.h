#pragma once

#include <functional>
#include <string_view>

#include "korvel/Localization/Language.h"

namespace Korvel::Localization {

// The language the game starts in: the one the player asked for on the command line, else Russian
// for a Russian system locale and English for every other.
class StartLanguage {
  public:
    // Reads an environment variable; nullptr when it is not set.
    using EnvironmentLookup = std::function<const char*(const char*)>;

    // The language of a POSIX locale name: Ru for the language code "ru" ("ru", "ru_RU.UTF-8",
    // "ru_UA@euro"), En for every other ("en_US.UTF-8", "C", "POSIX", "", "rue_UA").
    static Language FromLocale(std::string_view locale);
    // The language of the locale the system shows messages in: the first of LC_ALL, LC_MESSAGES
    // and LANG that is set and not empty decides, as it does for every POSIX program.
    static Language FromEnvironment(const EnvironmentLookup& lookup);
    static Language FromEnvironment();

    // The language asked for (on the command line); None follows the system again.
    static void Request(Language language) { _requested = language; }
    static Language Requested() { return _requested; }

    // The requested language if there is one, else the system's.
    static Language Get();

  private:
    static inline Language _requested = Language::None;
};

}  // namespace Korvel::Localization
