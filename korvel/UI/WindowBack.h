#pragma once

#include <string_view>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "korvel/UI/InteractableUIItem.h"

namespace Korvel::UI {

class BaseButton;

// The dim area behind a window: a tap on it acts as the window's close button, with all the
// button's checks (interactable, tutorial gate) and effects. A long press does nothing, and while
// the close button is hidden the back area is inert.
class WindowBack final : public InteractableUIItem {
  public:
    std::string_view TypeName() const override { return "WindowBack"; }

    // Raised by every tap, before the close button is clicked.
    Engine::Event<> Clicked;

    void Init(BaseButton* closeWindowButton);

  protected:
    void OnTap() override;

  private:
    Engine::Ref<BaseButton> _closeWindowButton;
};

}  // namespace Korvel::UI
