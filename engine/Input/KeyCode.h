#pragma once

#include <cstdint>

namespace Engine {

// Keys the game reads. Values are stable so that replays and key maps can store them.
enum class KeyCode : int32_t {
    None = 0,
    Escape = 1,
    Return = 2,
    Space = 3,
    UpArrow = 10,
    DownArrow = 11,
    LeftArrow = 12,
    RightArrow = 13,
    P = 30,
    F1 = 41,
    F2 = 42,
    F11 = 51,
    F12 = 52,
};

}  // namespace Engine
