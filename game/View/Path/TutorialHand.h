#pragma once

#include <functional>
#include <glm/vec2.hpp>

namespace Game::View::Path {

// Where the junctions show and hide the tutorial hand. The HUD owns the hand and connects it here
// when it is set up (and disconnects it when it goes); until then junctions show nothing.
class TutorialHand {
  public:
    // `show` takes a viewport position: 0 to 1 across the screen on each axis, from the bottom-left.
    using ShowHandler = std::function<void(glm::vec2 viewportPosition)>;
    using HideHandler = std::function<void()>;

    static void Connect(ShowHandler show, HideHandler hide);
    static void Disconnect();

    static void ShowHandTutorial(glm::vec2 viewportPosition);
    static void HideHandTurorial();

  private:
    static inline ShowHandler _show;
    static inline HideHandler _hide;
};

}  // namespace Game::View::Path
