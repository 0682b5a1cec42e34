#pragma once

#include <fmt/format.h>

#include <string>
#include <type_traits>

#include "engine/Core/EnumInfo.h"
#include "game/Enums/GameParamType.h"
#include "korvel/Localization/Localization.h"

namespace Game::Tools {

// Texts for the game's own enums: a parameter type is looked up as "param_" and its name
// ("param_Soft"), any other enum value by its name.
class GameLocalization {
  public:
    template <Engine::ReflectedEnum E, class... Values>
    static std::string GetToken(E token, const Values&... /*values*/) {
        if constexpr (std::is_same_v<E, Enums::GameParamType>) {
            return fmt::format("param_{}", Engine::EnumToString(token));
        } else {
            return Engine::EnumToString(token);
        }
    }

    template <Engine::ReflectedEnum E, class... Values>
    static std::string Localized(E token, const Values&... values) {
        return Korvel::Localization::Localization::Localized(GetToken(token), values...);
    }

    template <Engine::ReflectedEnum E, class... Values>
    static std::string LocalizedDescription(E token, const Values&... values) {
        return Korvel::Localization::Localization::Localized(
            GetToken(token) + std::string(Korvel::Localization::Localization::DESC), values...);
    }
};

}  // namespace Game::Tools
