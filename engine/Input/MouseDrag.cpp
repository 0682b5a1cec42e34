/*
 * Plays a drag as a frame counter: each NextFrame call writes one frame's mouse state to Input,
 * until Done turns further calls into no-ops.
 */
#include "engine/Input/MouseDrag.h"

#include <algorithm>

#include "engine/Input/Input.h"

namespace Engine {

MouseDrag::MouseDrag(glm::vec2 from, glm::vec2 to, int moves)
    : _from(from), _to(to), _moves(std::max(moves, 0)) {}

void MouseDrag::NextFrame() {
    if (Done()) {
        return;
    }
    if (_frame == 0) {
        Input::SetMousePosition(_from);
        Input::PressMouseButton(0);
    } else if (_frame <= _moves) {
        // With four moves, frame 1 is a quarter of the way.
        Input::SetMousePosition(_from +
                                (_to - _from) * (static_cast<float>(_frame) / static_cast<float>(_moves)));
    } else {
        Input::SetMousePosition(_to);
        Input::ReleaseMouseButton(0);
    }
    ++_frame;
}

}  // namespace Engine
