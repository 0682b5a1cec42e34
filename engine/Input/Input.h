#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/Input/KeyCode.h"

namespace Engine {

struct InputButtonState {
    bool Held = false;
    bool Down = false;
    bool Up = false;
};

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int FingerId = 0;
    glm::vec2 Position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 DeltaPosition{0.0f};  // since the previous frame
    TouchPhase Phase = TouchPhase::Began;
};

// The pointer and keyboard state of the current frame, as the game reads it. Screen positions are in
// pixels with the origin at the bottom-left corner and y up. The platform layer (or a test) feeds it
// before the frame runs; EndFrame clears what lasts one frame only.
class Input {
  public:
    static constexpr int kMouseButtonCount = 3;

    static glm::vec2 MousePosition() { return _mousePosition; }
    // Pressed this frame / held / released this frame (0 left, 1 right, 2 middle).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    static int TouchCount() { return static_cast<int>(_touches.size()); }
    static const Touch& GetTouch(int index);
    static bool TouchSupported() { return _touchSupported; }

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);

    // Feeding, from the platform layer or a test.
    static void SetMousePosition(glm::vec2 position) { _mousePosition = position; }
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void SetTouches(const std::vector<Touch>& touches);
    static void SetTouchSupported(bool supported) { _touchSupported = supported; }
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);

    // Forgets what lasts one frame (presses and releases); called once at the end of every frame.
    static void EndFrame();
    // Everything released, nothing pressed (tests).
    static void Reset();

  private:
    static constexpr int kKeySlots = 64;
    static InputButtonState& KeyState(KeyCode key);

    static inline glm::vec2 _mousePosition{0.0f};
    static inline std::array<InputButtonState, kMouseButtonCount> _mouse{};
    static inline std::array<InputButtonState, kKeySlots> _keys{};
    static inline std::vector<Touch> _touches;
    static inline bool _touchSupported = false;
};

}  // namespace Engine
