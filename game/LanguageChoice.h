#pragma once

#include <optional>
#include <string_view>

#include "korvel/Localization/Language.h"

namespace Game {

// The language the player picked in the settings window, kept in the key-value store under KEY as
// the language's code ("ru", "en"). A player who never picked one has no key, and the game follows
// the command line or the system's locale.
class LanguageChoice {
  public:
    static constexpr std::string_view KEY = "language";

    LanguageChoice() = delete;

    // The stored pick; none when there is none or it is not a language the game has texts in (said
    // once in the log; the text stays until the player picks again).
    static std::optional<Korvel::Localization::Language> Stored();
    // Makes the language current at once (every screen relabels) and keeps it for later starts.
    static void Choose(Korvel::Localization::Language language);
    // The language the game starts in: the command line's, else the stored pick, else the system's.
    static void ApplyAtStart();
};

}  // namespace Game
