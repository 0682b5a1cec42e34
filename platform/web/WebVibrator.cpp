#include "platform/web/WebVibrator.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace Platform {
namespace {

// clang-format off
// navigator.vibrate refuses quietly (returns false) before the player has touched the page.
EM_JS(void, BrowserVibrate, (double milliseconds), {
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') {
        navigator.vibrate(milliseconds);
    }
});
// clang-format on

}  // namespace

void WebVibrator::Vibrate(std::int64_t milliseconds) {
    BrowserVibrate(static_cast<double>(std::clamp<std::int64_t>(milliseconds, 0, kLongestMilliseconds)));
}

}  // namespace Platform
