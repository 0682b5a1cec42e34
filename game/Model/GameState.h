#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Model {

// Whether the player is steering: swipes are read only in Play. A level's end (a result window on
// screen) switches to WindowOpened until the next level starts.
enum class GameState : std::int32_t {
    None = 0,
    Play = 1,
    WindowOpened = 2,
};

}  // namespace Game::Model

template <>
struct Engine::EnumInfo<Game::Model::GameState> {
    using E = Game::Model::GameState;
    static constexpr std::string_view Name = "GameState";
    static constexpr std::array Entries = {
        EnumEntry{E::None, "None"},
        EnumEntry{E::Play, "Play"},
        EnumEntry{E::WindowOpened, "WindowOpened"},
    };
};
