/*
 * Switches the layer back on after GameUI::Awake has hidden the collected windows.
 */
#include "korvel/UI/HUDOverlayContainer.h"

#include "engine/Scene/GameObject.h"

namespace Korvel::UI {

void HUDOverlayContainer::Init() {
    BaseWindow::Init();
    GetGameObject().SetActive(true);
}

}  // namespace Korvel::UI
