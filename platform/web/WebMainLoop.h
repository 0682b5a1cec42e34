#pragma once

#include <functional>

namespace Platform {

// The browser's frame loop: the game's frame runs at the display's refreshes (requestAnimationFrame),
// no more often than the game's target frame rate asks, with the real time since the frame before.
// A page in the background gets no frames; the first frame after it takes one frame's time, so a
// level does not jump ahead by the time it was hidden.
class WebMainLoop {
  public:
    using FrameFunction = std::function<void(float deltaTime)>;

    // Starts calling `frame` and returns; the browser keeps calling it while the page lives.
    static void Start(FrameFunction frame);

  private:
    static void Tick();

    static inline FrameFunction _frame;
    static inline double _previousMilliseconds = 0.0;
    static inline bool _resumed = true;  // no frame yet, or the first one after the background
};

}  // namespace Platform
