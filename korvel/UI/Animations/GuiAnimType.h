#pragma once

#include <cstdint>

namespace Korvel::UI::Animations {

// Which way a UI element's show/hide animation runs: into view or out of it.
enum class GuiAnimType : int32_t { Open = 0, Close = 1 };

}  // namespace Korvel::UI::Animations
