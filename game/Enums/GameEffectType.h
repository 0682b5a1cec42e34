#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Enums {

// The particle effects of play: the flash where a unit is removed and the burst over an
// environment house that completes the level.
enum class GameEffectType : std::int32_t {
    None = 0,
    LampEffect = 1,
    ConfettiEffect = 2,
};

}  // namespace Game::Enums

template <>
struct Engine::EnumInfo<Game::Enums::GameEffectType> {
    using E = Game::Enums::GameEffectType;
    static constexpr std::string_view Name = "GameEffectType";
    static constexpr std::array Entries = {
        EnumEntry{E::None, "None"},
        EnumEntry{E::LampEffect, "LampEffect"},
        EnumEntry{E::ConfettiEffect, "ConfettiEffect"},
    };
};
