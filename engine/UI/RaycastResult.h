#pragma once

#include <glm/vec2.hpp>

#include "engine/Core/Ref.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Graphic.h"

namespace Engine {

// One raycast target under a screen point.
struct RaycastResult {
    Ref<GameObject> Object;
    Ref<Graphic> Target;
    glm::vec2 ScreenPosition{0.0f};
};

}  // namespace Engine
