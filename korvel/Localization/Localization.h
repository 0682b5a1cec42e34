#pragma once

#include <fmt/format.h>

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/Core/EnumInfo.h"
#include "engine/Core/Event.h"
#include "korvel/Localization/Language.h"

namespace Korvel::Localization {

// Values given one by one, not a ready list of texts.
template <class First, class... Rest>
concept SeparateValues = sizeof...(Rest) > 0 ||
                         !std::convertible_to<const First&, std::span<const std::string>>;

// Turns the tokens the screens ask for ("music", "rate_title") into the current language's texts.
// Texts may hold "##" where a run-time value goes: Localized("level_of", 3, 10) fills the first "##"
// with 3 and the next with 10. A token without a text comes back as it was given, values filled in,
// so a missing translation shows its token instead of an empty label.
//
// Until ApplyLanguage is called there are no texts at all and the language reads as Ru.
class Localization {
  public:
    static constexpr std::string_view VALUE_CHAR = "##";
    static constexpr std::string_view DESC = "_desc";

    // Raised after every change of language, once the new texts are in place.
    static inline Engine::Event<> LanguageChangedEvent;

    // The text of `token` (any case) with `values` placed into its "##" in order. Surplus values are
    // dropped; surplus "##" stay.
    static std::string Localized(std::string_view token, std::span<const std::string> values = {});
    // The same with values of any kind, each written as its text (numbers in their shortest form,
    // enum values by name, objects through their ToString()).
    template <class First, class... Rest>
    requires SeparateValues<First, Rest...>
    static std::string Localized(std::string_view token, const First& first, const Rest&... rest) {
        const std::array<std::string, 1 + sizeof...(Rest)> texts{TextOf(first), TextOf(rest)...};
        return Localized(token, std::span<const std::string>(texts));
    }
    // The text whose token is the enum value's name.
    template <Engine::ReflectedEnum E, class... Values>
    static std::string Localized(E token, const Values&... values) {
        const std::string name = Engine::EnumToString(token);
        return Localized(name, values...);
    }

    // The text of the token followed by "_desc".
    template <class... Values>
    static std::string LocalizedDescription(std::string_view token, const Values&... values) {
        const std::string description = std::string(token) + std::string(DESC);
        return Localized(description, values...);
    }
    template <Engine::ReflectedEnum E, class... Values>
    static std::string LocalizedDescription(E token, const Values&... values) {
        const std::string description = ToDescriptionToken(token);
        return Localized(description, values...);
    }
    // The enum value's name followed by "_desc".
    template <Engine::ReflectedEnum E>
    static std::string ToDescriptionToken(E token) {
        return Engine::EnumToString(token) + std::string(DESC);
    }

    // Makes `language` current: its texts replace the old ones, then LanguageChangedEvent is raised.
    // A language without texts (None) is refused with an error and nothing changes.
    static void ApplyLanguage(Language language);
    static Language CurrentLanguage() { return _currentLanguage; }

    // Back to the start: no texts, Ru, no listeners (tests).
    static void Reset();

  private:
    template <class T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (Engine::ReflectedEnum<T>) {
            return Engine::EnumToString(value);
        } else if constexpr (requires {
                                 { value.ToString() } -> std::convertible_to<std::string>;
                             }) {
            return value.ToString();
        } else {
            return fmt::format("{}", value);
        }
    }

    static void SetCurrentLanguage(Language language) { _currentLanguage = language; }

    static inline std::unordered_map<std::string, std::string> _dictionary;
    static inline Language _currentLanguage = Language::Ru;
};

}  // namespace Korvel::Localization
