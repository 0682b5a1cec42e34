#pragma once

#include <deque>
#include <glm/vec2.hpp>
#include <string>

#include "game/Model/SwipeType.h"

namespace Lamplight {

// Plays pointer gestures into the engine's input, one step per frame, as a player's mouse would:
// a swipe is a press in the middle of the screen, a drag of 160 pixels in its direction over four
// frames and a release; a tap is a press and a release over the centre of a named button.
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
    bool Busy() const { return !_steps.empty(); }

  private:
    struct Step {
        glm::vec2 Position;
        bool Press = false;
        bool Release = false;
    };

    std::deque<Step> _steps;
};

}  // namespace Lamplight
