#pragma once

#include <cstdint>
#include <vector>

#include "engine/Input/Input.h"

union SDL_Event;

namespace Platform {

class SdlWindow;

// Turns SDL's events into the engine's input, once before every frame: the mouse (position and
// buttons), touches (SDL's fingers, in screen pixels), the keys the game reads, the window's size,
// and whether the game is out of sight (minimised, hidden, or another window has the focus). Closing the
// window, or an interrupt of a headless run, asks the application to quit.
//
// Every change is seen by the game for a whole frame: a finger that comes down and lifts between two
// frames begins in one and ends in the next.
class SdlEventPump {
  public:
    explicit SdlEventPump(SdlWindow& window);

    void Pump();
    // Handles one event (Pump's work; tests feed events directly).
    void Handle(const SDL_Event& event);

  private:
    struct TrackedTouch {
        std::int64_t Finger = 0;
        Engine::Touch Touch;
        bool EndNextFrame = false;  // lifted in the frame it began: it ends in the next
    };

    // The touches of the frame before, aged by one frame: ended ones gone, the others stationary.
    void StartTouchFrame();
    void OnWindowEvent(std::uint8_t what);
    void OnFinger(std::int64_t finger, float x, float y, Engine::TouchPhase phase);
    int NewFingerId() const;

    SdlWindow& _window;
    std::vector<TrackedTouch> _touches;
    std::vector<Engine::Touch> _engineTouches;  // reused for Input::SetTouches
    bool _touchesChanged = false;
};

}  // namespace Platform
