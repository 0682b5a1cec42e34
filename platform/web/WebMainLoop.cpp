#include "platform/web/WebMainLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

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
    EmscriptenVisibilityChangeEvent status;
    if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS) {
        Engine::Application::SetInBackground(status.hidden != EM_FALSE);
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &WebMainLoop::OnVisibilityChange);
    emscripten_set_main_loop(&WebMainLoop::Tick, 0, false);
}

int WebMainLoop::OnVisibilityChange(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event,
                                    void* /*userData*/) {
    const bool hidden = event->hidden != EM_FALSE;
    Engine::Application::SetInBackground(hidden);
    if (hidden && !_resumed) {
        _frame(TakeElapsed(emscripten_get_now()));
    }
    _resumed = true;
    return EM_FALSE;
}

float WebMainLoop::TakeElapsed(double nowMilliseconds) {
    const auto elapsed = static_cast<float>((nowMilliseconds - _previousMilliseconds) / 1000.0);
    _previousMilliseconds = nowMilliseconds;
    return elapsed;
}

void WebMainLoop::Tick() {
    if (Engine::Application::InBackground()) {
        return;
    }
    const double now = emscripten_get_now();
    if (_resumed) {
        _resumed = false;
        _previousMilliseconds = now;
        _frame(FrameSeconds());
        return;
    }
    if (Engine::Time::TargetFrameRate() > 0 &&
        now - _previousMilliseconds < FrameSeconds() * 1000.0 - kEarlyToleranceMilliseconds) {
        return;
    }
    _frame(TakeElapsed(now));
}

}  // namespace Platform
