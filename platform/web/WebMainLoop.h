#pragma once

#include <functional>

namespace Platform {

// The browser's frame loop: the game's frame runs at the display's refreshes (requestAnimationFrame),
// no more often than the game's target frame rate asks, with the real time since the frame before.
//
// While the game is in the background (Engine::Application::InBackground) it gets no frames; the
// first frame after takes one frame's time, so a level does not jump ahead by the time it was hidden.
class WebMainLoop {
  public:
    using FrameFunction = std::function<void(float deltaTime)>;

    // Starts calling `frame` and returns; the browser keeps calling it while the page lives.
    static void Start(FrameFunction frame);
    // Runs the game's frame at once, with the time since the frame before: the moment the page is
    // hidden, so that the game can pause its play and its sound while the page still runs.
    static void RunFrameBeforeHiding();
};

}  // namespace Platform
