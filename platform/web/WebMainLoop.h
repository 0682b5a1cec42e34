#pragma once

#include <functional>

namespace Platform {

// The browser's frame loop: the game's frame runs at the display's refreshes (requestAnimationFrame),
// no more often than the game's target frame rate asks, with the real time since the frame before.
//
// It follows what the player sees into Engine::Application::SetInBackground: a hidden tab, a locked
// phone or another app in front puts the game in the background. The moment the page is hidden the
// game gets one more frame, so that it can pause its play and its sound while the page still runs;
// then no frames until it is shown again, and the first frame after takes one frame's time, so a
// level does not jump ahead by the time it was hidden.
class WebMainLoop {
  public:
    using FrameFunction = std::function<void(float deltaTime)>;

    // Starts calling `frame` and returns; the browser keeps calling it while the page lives.
    static void Start(FrameFunction frame);
};

}  // namespace Platform
