#pragma once

#include "engine/Input/KeyCode.h"

namespace Game {

// Keyboard shortcuts for a developer while the game runs, checked once per frame after loading:
//   P    pause (time scale 0) or resume at normal speed (1);
//   F11  fast forward at 3 times, or back to 1 when faster already;
//   F12  fast forward at 10 times, or back to 1 when faster already;
//   F1   hide the UI, F2 show it again.
// Each key acts in the frame it goes down, in that order, so P and F11 in one frame pause first and
// then fast-forward from the pause. A phone without a keyboard never presses any of them.
class Cheats {
  public:
    static void Update();

  private:
    static void Pause();
    static void FastForward(Engine::KeyCode key, float scale);
    static void SetUIActive(bool active);
    static bool IsKeyDown(Engine::KeyCode key);
};

}  // namespace Game
