/*
 * Passes a tap on to the stored close button after raising Clicked.
 */
#include "korvel/UI/WindowBack.h"

#include "engine/Scene/GameObject.h"
#include "korvel/UI/BaseButton.h"

namespace Korvel::UI {

void WindowBack::Init(BaseButton* closeWindowButton) {
    _closeWindowButton = closeWindowButton;
}

void WindowBack::OnTap() {
    Clicked.Raise();
    // Looked up after Clicked, whose handlers may have hidden or destroyed the button.
    BaseButton* close = _closeWindowButton.Get();
    if (close != nullptr && close->GetGameObject().ActiveInHierarchy()) {
        close->OnClick();
    }
}

}  // namespace Korvel::UI
