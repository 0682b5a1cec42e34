#pragma once

#include <deque>
#include <string>

#include "engine/Input/MouseDrag.h"
#include "game/Model/SwipeType.h"

namespace Lamplight {

// Plays pointer gestures into the engine's input, one frame at a time, as a player's mouse would:
// a swipe is the player's swipe drag; a tap is a press and a release over the centre of a named
// button.
class ScriptedInput {
  public:
    void Swipe(Game::Model::SwipeType swipe);
    // Taps the active button whose object has this name; returns false (and queues nothing) when
    // there is none on screen.
    bool Tap(const std::string& buttonName);
    // Whether an active, interactable button of this object name is on screen.
    static bool HasButton(const std::string& buttonName);

    // Applies the next step; call once before each frame.
    void Feed();
    bool Busy() const { return !_gestures.empty(); }

  private:
    std::deque<Engine::MouseDrag> _gestures;  // the one under way first
};

}  // namespace Lamplight
