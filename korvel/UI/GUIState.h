#pragma once

#include <cstdint>

namespace Korvel::UI {

// The logical state of a registered UI element: it changes at once on Open and Close, while the
// element's visual state follows its animation.
enum class GUIState : int32_t { NotInitialized = 0, Opened = 1, Closed = 2 };

}  // namespace Korvel::UI
