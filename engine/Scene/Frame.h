#pragma once

namespace Engine {

// One frame of the game, in the order every frame runs: time, trigger physics, the scene's Updates,
// the tween library's own clock, LateUpdates, end-of-frame destruction, and the end of the frame's
// input. Drawing and presenting follow in the platform layer. Tests drive the same function with a
// fixed delta time. A game that runs several steps a frame (Time::StepsPerFrame) gets all of it once
// per step.
class Frame {
  public:
    static void Run(float unscaledDeltaTime);
};

}  // namespace Engine
