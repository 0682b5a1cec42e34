#pragma once

#include "engine/Platform/Rect.h"

namespace Engine {

// The size of the game's screen in pixels and the part of it not covered by cut-outs and rounded
// corners. The platform layer sets them; headless runs use the game's reference phone screen.
class Screen {
  public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static float Dpi() { return _dpi; }
    // In pixels, origin bottom-left; the whole screen when the device reports nothing.
    static Rect SafeArea() {
        return _safeAreaSet ? _safeArea : Rect{0.0f, 0.0f, float(_width), float(_height)};
    }

    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void ClearSafeArea() { _safeAreaSet = false; }
    static void SetDpi(float dpi) { _dpi = dpi; }

    static constexpr int kReferenceWidth = 1242;
    static constexpr int kReferenceHeight = 2688;

  private:
    static inline int _width = kReferenceWidth;
    static inline int _height = kReferenceHeight;
    static inline float _dpi = 460.0f;
    static inline Rect _safeArea{};
    static inline bool _safeAreaSet = false;
};

}  // namespace Engine
