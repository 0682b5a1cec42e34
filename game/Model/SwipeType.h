#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Core/EnumInfo.h"

namespace Game::Model {

// The four directions a swipe on the screen can choose at a junction. Forward is an upward swipe,
// Back a downward one.
enum class SwipeType : std::int32_t {
    Forward = 0,
    Right = 1,
    Left = 2,
    Back = 3,
};

}  // namespace Game::Model

template <>
struct Engine::EnumInfo<Game::Model::SwipeType> {
    using E = Game::Model::SwipeType;
    static constexpr std::string_view Name = "SwipeType";
    static constexpr std::array Entries = {
        EnumEntry{E::Forward, "Forward"},
        EnumEntry{E::Right, "Right"},
        EnumEntry{E::Left, "Left"},
        EnumEntry{E::Back, "Back"},
    };
};
