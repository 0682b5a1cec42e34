#pragma once

#include <cstdint>

namespace Korvel::Tools {

// A side of the screen or a step on a grid; UI elements leave the screen towards one.
enum class Direction : int32_t { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

}  // namespace Korvel::Tools
