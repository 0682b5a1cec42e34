/*
 * Forwards the junctions' tutorial requests to one static set of handlers shared by all callers.
 * An empty handler turns its request into a no-op, so calls before Connect or after Disconnect
 * have no effect.
 */
#include "game/View/Path/TutorialHand.h"

namespace Game::View::Path {

void TutorialHand::Connect(ShowHandler show, HideHandler hide, DragHandler drag) {
    _show = std::move(show);
    _hide = std::move(hide);
    _drag = std::move(drag);
}

void TutorialHand::Disconnect() {
    _show = nullptr;
    _hide = nullptr;
    _drag = nullptr;
}

void TutorialHand::ShowDrag(Model::SwipeType swipe) {
    if (_drag) {
        _drag(swipe);
    }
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
