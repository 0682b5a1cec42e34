#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/Core/Ref.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

// What the event system tells pointer handlers about one pointer: a mouse button, or a touch.
struct PointerEventData {
    enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };

    // The mouse's buttons are -1 (left), -2 (right) and -3 (middle); a touch has its finger id.
    int PointerId = -1;
    // A touch counts as the left button.
    InputButton Button = InputButton::Left;
    // Screen pixels, origin bottom-left.
    glm::vec2 Position{0.0f};
    glm::vec2 Delta{0.0f};  // since the previous frame
    glm::vec2 PressPosition{0.0f};
    // The front-most raycast target under the pointer.
    Ref<GameObject> PointerEnter;
    // The object that received the press (the nearest with a press or click handler), while the
    // button is held and in the release that follows.
    Ref<GameObject> PointerPress;
};

}  // namespace Engine
