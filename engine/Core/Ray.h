#pragma once

#include <glm/vec3.hpp>

namespace Engine {

// A half-line from Origin along Direction (not necessarily of length 1), such as the one the
// camera casts through a point of the screen.
struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};
};

}  // namespace Engine
