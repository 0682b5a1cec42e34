#pragma once

#include <vector>

#include "engine/Input/Input.h"

namespace Platform {

class WebCanvas;

// Turns the page's pointer and key events into the engine's input, once before every frame.
//
// Pointers (a finger, a pen or a mouse on the canvas) are the engine's touches on a mobile platform
// and its left mouse button otherwise, in canvas pixels with y up. The canvas takes every gesture:
// no scrolling, zooming, text selection or context menu while playing. Keys: the arrows, Escape,
// Return, Space, P and the function keys the desktop reads, by their place on the keyboard; other
// keys stay the browser's.
//
// Every change is seen by the game for a whole frame: a finger that comes down and lifts between two
// frames begins in one and ends in the next.
class WebInput {
  public:
    explicit WebInput(const WebCanvas& canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    void Pump();

    // One pointer event from the page, in canvas pixels from the top-left corner.
    enum class PointerPhase : int { Down = 0, Move = 1, Up = 2, Cancel = 3 };
    void OnPointer(int pointerId, PointerPhase phase, float x, float y);

  private:
    struct TrackedTouch {
        int Pointer = 0;
        Engine::Touch Touch;
        bool EndNextFrame = false;  // lifted in the frame it began: it ends in the next
    };

    void StartTouchFrame();
    void OnTouch(int pointerId, PointerPhase phase, glm::vec2 position);
    void OnMouse(int pointerId, PointerPhase phase, glm::vec2 position);
    int NewFingerId() const;

    const WebCanvas& _canvas;
    std::vector<TrackedTouch> _touches;
    std::vector<Engine::Touch> _engineTouches;  // reused for Input::SetTouches
    bool _touchesChanged = false;
    int _mousePointer = -1;  // the pointer holding the mouse button, or -1
};

}  // namespace Platform
