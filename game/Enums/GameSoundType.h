#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Enums {

// The sounds the game asks for by name: the background music and the effects of the UI.
enum class GameSoundType : std::int32_t {
    None = 0,
    Background = 1,
    ButtonClick = 2,
    Tap = 3,
    Open = 4,
    Close = 5,
};

}  // namespace Game::Enums

template <>
struct Engine::EnumInfo<Game::Enums::GameSoundType> {
    using E = Game::Enums::GameSoundType;
    static constexpr std::string_view Name = "GameSoundType";
    static constexpr std::array Entries = {
        EnumEntry{E::None, "None"},
        EnumEntry{E::Background, "Background"},
        EnumEntry{E::ButtonClick, "ButtonClick"},
        EnumEntry{E::Tap, "Tap"},
        EnumEntry{E::Open, "Open"},
        EnumEntry{E::Close, "Close"},
    };
};
