#pragma once

#include <string_view>

#include "korvel/UI/BaseWindow.h"

namespace Korvel::UI {

// The layer over the HUD that pop-ups and effects are placed in. It is shown as soon as it is
// initialised and never opened: it stays Closed, out of the window stack, and visible.
class HUDOverlayContainer final : public BaseWindow {
  public:
    std::string_view TypeName() const override { return "HUDOverlayContainer"; }

    void Init() override;
};

}  // namespace Korvel::UI
