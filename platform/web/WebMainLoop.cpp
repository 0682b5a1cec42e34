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

// The loop's state: one loop a page.
WebMainLoop::FrameFunction frameFunction;
double previousMilliseconds = 0.0;
bool resumed = true;  // no frame yet, or the first one after the background

float FrameSeconds() {
    const int target = Engine::Time::TargetFrameRate();
    return 1.0f / (target > 0 ? static_cast<float>(target) : kDefaultFrameRate);
}

// The time since the frame before, in seconds, and now the time of this frame.
float TakeElapsed(double nowMilliseconds) {
    const auto elapsed = static_cast<float>((nowMilliseconds - previousMilliseconds) / 1000.0);
    previousMilliseconds = nowMilliseconds;
    return elapsed;
}

void Tick() {
    if (Engine::Application::InBackground()) {
        resumed = true;
        return;
    }
    const double now = emscripten_get_now();
    if (resumed) {
        resumed = false;
        previousMilliseconds = now;
        frameFunction(FrameSeconds());
        return;
    }
    if (Engine::Time::TargetFrameRate() > 0 &&
        now - previousMilliseconds < FrameSeconds() * 1000.0 - kEarlyToleranceMilliseconds) {
        return;
    }
    frameFunction(TakeElapsed(now));
}

}  // namespace

void WebMainLoop::Start(FrameFunction frame) {
    frameFunction = std::move(frame);
    resumed = true;
    emscripten_set_main_loop(&Tick, 0, false);
}

void WebMainLoop::RunFrameBeforeHiding() {
    if (!frameFunction || resumed) {
        return;  // no frame ran yet, or none since the page was last hidden
    }
    frameFunction(TakeElapsed(emscripten_get_now()));
    resumed = true;
}

}  // namespace Platform
