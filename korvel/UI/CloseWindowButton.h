#pragma once

#include <string_view>

#include "korvel/UI/BaseButton.h"

namespace Korvel::UI {

// Marks the button that closes its window: the window finds it by this type and wires it to its
// OnPressedClose, and the window's back area clicks it.
class CloseWindowButton final : public BaseButton {
  public:
    std::string_view TypeName() const override { return "CloseWindowButton"; }
};

}  // namespace Korvel::UI
