#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Input/Input.h"
#include "tests/korvel/UiFixture.h"

namespace UiTests {

// Drives the UI the way a player does: the mouse (or a finger) moves, presses, holds and lets go,
// and the event system turns that into pointer notifications. Frames are 10 ms long.
class PointerDriver : public UiFixture {
  protected:
    static constexpr float kFrame = 0.01f;

    static void MoveTo(glm::vec2 canvasPoint) {
        Engine::Input::SetMousePosition(ScreenAt(canvasPoint));
        Step(1, kFrame);
    }
    static void Press() {
        Engine::Input::PressMouseButton(0);
        Step(1, kFrame);
    }
    static void Release() {
        Engine::Input::ReleaseMouseButton(0);
        Step(1, kFrame);
    }
    static void Hold(float seconds) { StepFor(seconds, kFrame); }
    // Press, hold, release at a point; the press lasts `seconds` plus one frame.
    static void Tap(glm::vec2 canvasPoint, float seconds = 0.0f) {
        MoveTo(canvasPoint);
        Press();
        Hold(seconds);
        Release();
    }
    static void TouchTap(glm::vec2 canvasPoint) {
        const glm::vec2 at = ScreenAt(canvasPoint);
        for (Engine::TouchPhase phase : {Engine::TouchPhase::Began, Engine::TouchPhase::Ended}) {
            Engine::Input::SetTouches({Engine::Touch{0, at, {0, 0}, phase}});
            Step(1, kFrame);
        }
        Engine::Input::SetTouches({});
        Step(1, kFrame);
    }
};

}  // namespace UiTests
