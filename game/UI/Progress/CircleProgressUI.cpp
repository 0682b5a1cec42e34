/*
 * Shows the bound progress as an image's fill amount, and an empty fill when nothing is bound.
 */
#include "game/UI/Progress/CircleProgressUI.h"

#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/Image.h"
#include "game/Model/Numbers/Progress.h"

namespace Game::UI::Progress {

void CircleProgressUI::Fields(Engine::FieldVisitor& visitor) {
    ProgressItemUI::Fields(visitor);
    visitor("_fill", _fill);
}

// With nothing bound the base has no subscription to end, so it is not called.
void CircleProgressUI::Destroy() {
    if (Progress() != nullptr) {
        ProgressItemUI::Destroy();
    }
}

void CircleProgressUI::Redraw() {
    if (Engine::Image* fill = _fill.Get()) {
        fill->SetFillAmount(Progress() != nullptr ? static_cast<float>(Progress()->ProgressValue()) : 0.0f);
    }
}

}  // namespace Game::UI::Progress
