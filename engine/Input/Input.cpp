/*
 * Turns press and release calls into per-frame button, key and touch state, all of it static.
 * Feeding calls set Held together with a one-frame Down or Up flag, the getters read those flags,
 * and EndFrame clears them. Feed before the game reads and call EndFrame after, or a press is lost
 * or seen twice.
 */
#include "engine/Input/Input.h"

#include <cassert>

namespace Engine {
namespace {
bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtonCount;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && _mouse[button].Down;
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && _mouse[button].Held;
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && _mouse[button].Up;
}

// The reference points into the touch list, so do not keep it past SetTouches, EndFrame or Reset.
const Touch& Input::GetTouch(int index) {
    assert(index >= 0 && index < TouchCount());
    return _touches[static_cast<size_t>(index)];
}

InputButtonState& Input::KeyState(KeyCode key) {
    const auto slot = static_cast<size_t>(key);
    // The key's value is the index itself, so a new KeyCode must stay below kKeySlots: F12 = 52
    // fits in 64.
    assert(slot < _keys.size());
    return _keys[slot];
}

bool Input::GetKeyDown(KeyCode key) {
    return KeyState(key).Down;
}
bool Input::GetKey(KeyCode key) {
    return KeyState(key).Held;
}

void Input::PressMouseButton(int button) {
    // A repeated press while held is ignored, so Down is not raised again on later frames.
    if (ValidButton(button) && !_mouse[button].Held) {
        _mouse[button].Held = true;
        _mouse[button].Down = true;
    }
}

void Input::ReleaseMouseButton(int button) {
    if (ValidButton(button) && _mouse[button].Held) {
        _mouse[button].Held = false;
        // Down is left alone: a press and release within one frame reads Down and Up true, Held
        // false.
        _mouse[button].Up = true;
    }
}

void Input::SetTouches(const std::vector<Touch>& touches) {
    _touches.assign(touches.begin(), touches.end());
}

void Input::PressKey(KeyCode key) {
    InputButtonState& state = KeyState(key);
    if (!state.Held) {
        state.Held = true;
        state.Down = true;
    }
}

void Input::ReleaseKey(KeyCode key) {
    InputButtonState& state = KeyState(key);
    if (state.Held) {
        state.Held = false;
        state.Up = true;
    }
}

void Input::EndFrame() {
    for (auto& button : _mouse) {
        button.Down = false;
        button.Up = false;
    }
    for (auto& key : _keys) {
        key.Down = false;
        key.Up = false;
    }
    // Touches that ended are gone next frame; the others are stationary until the platform says more.
    std::erase_if(_touches, [](const Touch& t) {
        return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled;
    });
    // Runs after the erase, since Stationary would overwrite the Ended and Canceled phases it
    // looks for.
    for (auto& touch : _touches) {
        touch.Phase = TouchPhase::Stationary;
        touch.DeltaPosition = glm::vec2(0.0f);
    }
}

void Input::Reset() {
    _mousePosition = glm::vec2(0.0f);
    _mouse = {};
    _keys = {};
    _touches.clear();
    _touchSupported = false;
}

}  // namespace Engine
