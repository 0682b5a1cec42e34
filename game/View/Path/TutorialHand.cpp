/*
 * Passes show and hide requests to one pair of handlers shared by the whole program. Empty
 * handlers are skipped, since calling an empty std::function throws.
 */
#include "game/View/Path/TutorialHand.h"

namespace Game::View::Path {

void TutorialHand::Connect(ShowHandler show, HideHandler hide) {
    _show = std::move(show);
    _hide = std::move(hide);
}

void TutorialHand::Disconnect() {
    _show = nullptr;
    _hide = nullptr;
}

void TutorialHand::ShowHandTutorial(glm::vec2 viewportPosition) {
    if (_show) {
        _show(viewportPosition);
    }
}

void TutorialHand::HideHandTurorial() {
    if (_hide) {
        _hide();
    }
}

}  // namespace Game::View::Path
