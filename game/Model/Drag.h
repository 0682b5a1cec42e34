#pragma once

#include <glm/vec3.hpp>

#include "game/Model/DragType.h"

namespace Game::Model {

// One step of a drag: where the pointer is on the screen (pixels) and which step it is.
// Dormant: only InputModel::CheckDrag builds one, and nothing calls it.
struct Drag {
    Drag(glm::vec3 position, DragType type) : Position(position), Type(type) {}

    glm::vec3 Position;
    DragType Type;
};

}  // namespace Game::Model
