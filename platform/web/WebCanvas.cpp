#include "platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Platform/Screen.h"

namespace Platform {
namespace {

// CSS pixels are 1/96 inch; a phone's screen pixel is that over its pixel ratio.
constexpr float kCssPixelsPerInch = 96.0f;

// The widest a portrait picture may be for its height: the game's reference phone screen.
constexpr double kPortraitWidthPerHeight =
    static_cast<double>(Engine::Screen::kReferenceWidth) / Engine::Screen::kReferenceHeight;

EM_JS(double, ViewportWidth, (), { return window.innerWidth; });
EM_JS(double, ViewportHeight, (), { return window.innerHeight; });

// The viewport's edges that the notch, rounded corners and system bars cover, in CSS pixels (top,
// right, bottom, left), as the page's CSS sees them (env(safe-area-inset-*), with viewport-fit=cover).
// clang-format off
EM_JS(void, ReadSafeAreaInsets, (double* insets), {
    if (!Module.lamplightInsetProbe) {
        const probe = document.createElement('div');
        probe.style.cssText = 'position: fixed; visibility: hidden; pointer-events: none; ' +
            'padding: env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) ' +
            'env(safe-area-inset-left)';
        document.body.appendChild(probe);
        Module.lamplightInsetProbe = probe;
    }
    const style = getComputedStyle(Module.lamplightInsetProbe);
    const sides = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft];
    for (let i = 0; i < 4; ++i) {
        HEAPF64[(insets >> 3) + i] = parseFloat(sides[i]) || 0;
    }
});
// clang-format on

}  // namespace

WebCanvas::WebCanvas(std::string selector) : _selector(std::move(selector)) {
    Update();
}

void WebCanvas::Update() {
    const double viewportWidth = ViewportWidth();
    const double viewportHeight = ViewportHeight();
    const double pixelRatio = emscripten_get_device_pixel_ratio();
    if (viewportWidth == _viewportWidth && viewportHeight == _viewportHeight && pixelRatio == _pixelRatio) {
        return;
    }
    _viewportWidth = viewportWidth;
    _viewportHeight = viewportHeight;
    _pixelRatio = pixelRatio;
    const double cssHeight = std::max(viewportHeight, 1.0);
    const double cssWidth = std::max(1.0, viewportWidth > viewportHeight
                                              ? std::min(cssHeight * kPortraitWidthPerHeight, viewportWidth)
                                              : viewportWidth);
    emscripten_set_element_css_size(_selector.c_str(), cssWidth, cssHeight);
    _width = std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio)));
    _height = std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio)));
    emscripten_set_canvas_element_size(_selector.c_str(), _width, _height);
    Engine::Screen::SetSize(_width, _height);
    Engine::Screen::SetDpi(kCssPixelsPerInch * static_cast<float>(pixelRatio));
    UpdateSafeArea(cssWidth, cssHeight);
}

void WebCanvas::UpdateSafeArea(double cssWidth, double cssHeight) const {
    std::array<double, 4> insets{};
    ReadSafeAreaInsets(insets.data());
    const auto [insetTop, insetRight, insetBottom, insetLeft] = insets;
    if (insetTop <= 0.0 && insetRight <= 0.0 && insetBottom <= 0.0 && insetLeft <= 0.0) {
        Engine::Screen::ClearSafeArea();
        return;
    }
    // The canvas is centred in the viewport; what the insets leave of the viewport, within the canvas.
    const double canvasLeft = (_viewportWidth - cssWidth) / 2.0;
    const double left = std::max(insetLeft, canvasLeft) - canvasLeft;
    const double right = std::min(_viewportWidth - insetRight, canvasLeft + cssWidth) - canvasLeft;
    const double top = std::max(insetTop, 0.0);
    const double bottom = std::min(_viewportHeight - insetBottom, cssHeight);
    if (right <= left || bottom <= top) {
        Engine::Screen::ClearSafeArea();
        return;
    }
    // In canvas pixels with the origin at the bottom-left corner.
    Engine::Screen::SetSafeArea(
        {static_cast<float>(left * _pixelRatio), static_cast<float>((cssHeight - bottom) * _pixelRatio),
         static_cast<float>((right - left) * _pixelRatio), static_cast<float>((bottom - top) * _pixelRatio)});
}

}  // namespace Platform
