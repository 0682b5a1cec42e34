/*
 * Records the screen's size and safe area; sizes below 1 become 1, never zero.
 */
#include "engine/Platform/Screen.h"

#include <algorithm>

namespace Engine {

void Screen::SetSize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
}

void Screen::SetSafeArea(Rect area) {
    _safeArea = area;
    _safeAreaSet = true;
}

}  // namespace Engine
