#pragma once

#include <cstdint>

namespace Game::Model {

// The steps of a drag with the mouse: pressed, held, released (dormant, see Drag).
enum class DragType : std::int32_t {
    Down = 0,
    Hold = 1,
    Up = 2,
};

}  // namespace Game::Model
