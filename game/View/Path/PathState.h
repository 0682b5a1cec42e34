#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::View::Path {

// Whether the units of a path walk (Move) or stand still (Stopped) until the player picks a branch.
enum class PathState : std::int32_t {
    Stopped = 0,
    Move = 1,
};

}  // namespace Game::View::Path

template <>
struct Engine::EnumInfo<Game::View::Path::PathState> {
    using E = Game::View::Path::PathState;
    static constexpr std::string_view Name = "PathState";
    static constexpr std::array Entries = {
        EnumEntry{E::Stopped, "Stopped"},
        EnumEntry{E::Move, "Move"},
    };
};
