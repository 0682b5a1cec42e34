#pragma once

#include <array>
#include <vector>

#include "game/Model/SwipeType.h"

namespace Bench {

// Each shipped level's shortest win, as `lamplight --check-levels` finds it: level N is entry N - 1.
inline const std::array<std::vector<Game::Model::SwipeType>, 20>& WinningSwipes() {
    using Game::Model::SwipeType;
    constexpr SwipeType F = SwipeType::Forward;
    constexpr SwipeType R = SwipeType::Right;
    constexpr SwipeType L = SwipeType::Left;
    constexpr SwipeType B = SwipeType::Back;
    static const std::array<std::vector<SwipeType>, 20> swipes = {{
        {F},    {L, R},          {L},       {L, R, F},          {L, R},
        {L},    {R, L},          {F, F, L}, {L, R, F},          {L, R},
        {R, L}, {L, R, L, F},    {R},       {R, R, R, L},       {F, L, F, L, R, F},
        {L},    {R, L, R, F, L}, {L, R},    {L, B, L, B, R, F}, {L, R, L, F},
    }};
    return swipes;
}

}  // namespace Bench
