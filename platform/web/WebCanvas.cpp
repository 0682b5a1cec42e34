#include "platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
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
}

}  // namespace Platform
