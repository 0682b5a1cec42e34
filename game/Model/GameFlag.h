#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Model {

// The game's switches kept in the game model's flag set and in the save. None is not a flag.
enum class GameFlag : std::int32_t {
    None = 0,
};

}  // namespace Game::Model

template <>
struct Engine::EnumInfo<Game::Model::GameFlag> {
    using E = Game::Model::GameFlag;
    static constexpr std::string_view Name = "GameFlag";
    static constexpr std::array Entries = {EnumEntry{E::None, "None"}};
};
