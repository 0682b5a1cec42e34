#pragma once

#include <optional>
#include <string_view>

#include "game/Model/SwipeType.h"
#include "korvel/BaseBehaviour.h"

namespace Game::Model {

// The desktop's keyboard as a second hand on the game, beside the mouse:
// - the arrow keys swipe (up forward, right, left, down back) through the level flow's Swipe, the
//   same path as a mouse drag, and only while the input model is in Play;
// - Escape clicks the close button of the window on top of the stack, when that window has one on
//   screen and takes input (not while it opens or closes), with everything a click of it does.
// The mouse keeps working as it always does.
class KeyboardInput final : public Korvel::BaseBehaviour {
  public:
    std::string_view TypeName() const override { return "KeyboardInput"; }

    // Puts the keyboard into the scene, on an object of its own (it goes with the scene).
    static KeyboardInput* Install();

    // The swipe of an arrow key pressed this frame, if one was.
    static std::optional<SwipeType> PressedSwipe();

  protected:
    void Update() override;

  private:
    static void Swipe(SwipeType swipe);
    static void CloseTopWindow();
};

}  // namespace Game::Model
