#pragma once

#include <functional>
#include <glm/vec2.hpp>

#include "game/Model/SwipeType.h"

namespace Game::View::Path {

// Where the junctions show and hide the tutorial hand. The HUD owns the hand and connects it here
// when it is set up (and disconnects it when it goes); until then junctions show nothing.
class TutorialHand {
  public:
    // `show` takes a viewport position: 0 to 1 across the screen on each axis, from the bottom-left.
    using ShowHandler = std::function<void(glm::vec2 viewportPosition)>;
    using HideHandler = std::function<void()>;
    // Plays the swipe, over and over, from where the hand points, until it is hidden.
    using DragHandler = std::function<void(Model::SwipeType swipe)>;

    static void Connect(ShowHandler show, HideHandler hide, DragHandler drag = {});
    static void Disconnect();

    static void ShowHandTutorial(glm::vec2 viewportPosition);
    static void HideHandTurorial();
    static void ShowDrag(Model::SwipeType swipe);

  private:
    static inline ShowHandler _show;
    static inline HideHandler _hide;
    static inline DragHandler _drag;
};

}  // namespace Game::View::Path
