#include "platform/web/WebMainLoop.h"

#include <emscripten/emscripten.h>

#include "engine/Core/Time.h"
#include "engine/Platform/Application.h"

namespace Platform {
namespace {

constexpr float kDefaultFrameRate = 60.0f;
// Refreshes come a little early or late; a frame up to this much early still runs, so a 60 Hz display
// is not halved by a game that asks for 60 frames a second.
constexpr double kEarlyToleranceMilliseconds = 2.0;

float FrameSeconds() {
    const int target = Engine::Time::TargetFrameRate();
    return 1.0f / (target > 0 ? static_cast<float>(target) : kDefaultFrameRate);
}

}  // namespace

void WebMainLoop::Start(FrameFunction frame) {
    _frame = std::move(frame);
    _resumed = true;
    emscripten_set_main_loop(&WebMainLoop::Tick, 0, false);
}

void WebMainLoop::Tick() {
    if (Engine::Application::InBackground()) {
        _resumed = true;
        return;
    }
    const double now = emscripten_get_now();
    float delta = FrameSeconds();
    if (!_resumed) {
        const double elapsed = now - _previousMilliseconds;
        if (Engine::Time::TargetFrameRate() > 0 && elapsed < delta * 1000.0 - kEarlyToleranceMilliseconds) {
            return;
        }
        delta = static_cast<float>(elapsed / 1000.0);
    }
    _resumed = false;
    _previousMilliseconds = now;
    _frame(delta);
}

}  // namespace Platform
