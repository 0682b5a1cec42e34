/*
 * Drains SDL's event queue on each Pump and turns it into engine input, quit and background calls,
 * and window upkeep. Mouse and key events are passed on as they arrive, whereas fingers are
 * gathered in _touches and published as one set once the queue is empty. StartTouchFrame has to
 * run before the first event: it ages the touches of the previous pump, and OnFinger then adds the
 * new movement on top. A touch thus shows the game one phase per pump, beginning with Began.
 */
#include "platform/sdl/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/Input/KeyCode.h"
#include "engine/Platform/Application.h"
#include "platform/sdl/SdlWindow.h"

namespace Platform {
namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;

// By the key's place on the keyboard, so that the keys are where players expect them whatever the
// layout.
std::optional<KeyCode> ToKeyCode(SDL_Scancode key) {
    // Both Enter keys become the same engine key. A key that is not listed gives nothing, and
    // Handle then drops the event.
    switch (key) {
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_P:
            return KeyCode::P;
        case SDL_SCANCODE_F1:
            return KeyCode::F1;
        case SDL_SCANCODE_F2:
            return KeyCode::F2;
        case SDL_SCANCODE_F11:
            return KeyCode::F11;
        case SDL_SCANCODE_F12:
            return KeyCode::F12;
        default:
            return std::nullopt;
    }
}

// The engine's mouse buttons: 0 left, 1 right, 2 middle.
std::optional<int> ToMouseButton(std::uint8_t button) {
    // SDL numbers the buttons left 1, middle 2, right 3, so subtracting one would swap right and
    // middle.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

}  // namespace

SdlEventPump::SdlEventPump(SdlWindow& window) : _window(window) {}

void SdlEventPump::Pump() {
    StartTouchFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
    // While any finger is tracked, StartTouchFrame has already set this flag, so resting fingers
    // are published too. Once the last ended touch is erased, the changed count causes one final,
    // empty list; after that nothing is sent until a finger comes down.
    if (_touchesChanged) {
        _engineTouches.clear();
        for (const TrackedTouch& tracked : _touches) {
            _engineTouches.push_back(tracked.Touch);
        }
        Input::SetTouches(_engineTouches);
        _touchesChanged = false;
    }
}

void SdlEventPump::OnWindowEvent(std::uint8_t what) {
    switch (what) {
        // SDL sends this event for every change of size, including those the program makes itself,
        // whereas SDL_WINDOWEVENT_RESIZED comes only for changes from outside.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            _window.UpdateScreen();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Engine::Application::Quit();
            break;
        // Out of the player's sight or attention: the game waits for them.
        case SDL_WINDOWEVENT_MINIMIZED:
        // One action can raise several of these, as minimising usually takes the focus too, so the
        // same value may be set more than once in a row.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Engine::Application::SetInBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Engine::Application::SetInBackground(false);
            break;
        default:
            break;
    }
}

void SdlEventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            // SDL puts the events of all the program's windows in one queue; closing or hiding
            // another window must not quit or pause the game.
            if (event.window.windowID != _window.WindowId()) {
                break;
            }
            OnWindowEvent(event.window.event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Engine::Application::SetInBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Engine::Application::SetInBackground(false);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The uploaded pictures are gone with the device: upload them again as they are drawn.
            _window.Renderer().ForgetTextures();
            break;
        case SDL_MOUSEMOTION:
            Input::SetMousePosition(
                _window.ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const std::optional<int> button = ToMouseButton(event.button.button)) {
                // The position is set before the button, so the press or release lands where it
                // happened even if no motion event came first.
                Input::SetMousePosition(
                    _window.ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    Input::PressMouseButton(*button);
                } else {
                    Input::ReleaseMouseButton(*button);
                }
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat != 0) {
                break;  // a held key is one press
            }
            if (const std::optional<KeyCode> key = ToKeyCode(event.key.keysym.scancode)) {
                if (event.type == SDL_KEYDOWN) {
                    Input::PressKey(*key);
                } else {
                    Input::ReleaseKey(*key);
                }
            }
            break;
        case SDL_FINGERDOWN:
            OnFinger(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y, TouchPhase::Began);
            break;
        case SDL_FINGERMOTION:
            OnFinger(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y, TouchPhase::Moved);
            break;
        case SDL_FINGERUP:
            OnFinger(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y, TouchPhase::Ended);
            break;
        default:
            break;
    }
}

void SdlEventPump::StartTouchFrame() {
    const auto before = _touches.size();
    // An ended touch was published by the previous pump, so the game has had its one look at it
    // and it can go. Erasing it also frees its finger id.
    std::erase_if(_touches, [](const TrackedTouch& tracked) {
        return tracked.Touch.Phase == TouchPhase::Ended || tracked.Touch.Phase == TouchPhase::Canceled;
    });
    _touchesChanged = _touches.size() != before;
    for (TrackedTouch& tracked : _touches) {
        // OnFinger adds up movement within a pump, so the sum has to start from zero each time; a
        // finger that rests then reports no movement.
        tracked.Touch.DeltaPosition = glm::vec2(0.0f);
        // This finger came down and lifted within one pump and was published as Began; its end,
        // held back then, is reported now.
        if (tracked.EndNextFrame) {
            tracked.Touch.Phase = TouchPhase::Ended;
            tracked.EndNextFrame = false;
        } else {
            tracked.Touch.Phase = TouchPhase::Stationary;
        }
        _touchesChanged = true;
    }
}

void SdlEventPump::OnFinger(std::int64_t finger, float x, float y, TouchPhase phase) {
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
    // coordinates, hence a different conversion from the one in Handle.
    const glm::vec2 position = _window.NormalizedToScreen(x, y);
    auto found = std::find_if(_touches.begin(), _touches.end(),
                              [finger](const TrackedTouch& tracked) { return tracked.Finger == finger; });
    if (phase == TouchPhase::Began) {
        if (found != _touches.end()) {
            return;  // SDL repeated a finger it already reported
        }
        TrackedTouch tracked;
        tracked.Finger = finger;
        tracked.Touch.FingerId = NewFingerId();
        tracked.Touch.Position = position;
        tracked.Touch.Phase = TouchPhase::Began;
        _touches.push_back(tracked);
        _touchesChanged = true;
        return;
    }
    if (found == _touches.end() || found->Touch.Phase == TouchPhase::Ended || found->EndNextFrame) {
        return;  // a finger that came down before the game looked, or has lifted already
    }
    Engine::Touch& touch = found->Touch;
    // Several motions can arrive in one pump. A finger going from x 100 to 104 and then to 109
    // adds 4 and 5, so the game sees a movement of 9. The difference must be taken before the
    // position is overwritten.
    touch.DeltaPosition += position - touch.Position;
    touch.Position = position;
    // Began has to be published before any other phase, or a quick tap would reach the game
    // without its start. A lift in the same pump is therefore put off to the next StartTouchFrame,
    // and a motion in the same pump updates position and movement but leaves the phase alone.
    if (phase == TouchPhase::Ended && touch.Phase == TouchPhase::Began) {
        found->EndNextFrame = true;
    } else if (touch.Phase != TouchPhase::Began) {
        touch.Phase = phase;
    }
    _touchesChanged = true;
}

// With ids 0 and 2 held, the next finger gets 1. A touch that has ended keeps its id until the
// next StartTouchFrame, so a finger landing in the same pump gets a different one. The loop ends
// because n touches can hold at most n of the ids 0 to n.
int SdlEventPump::NewFingerId() const {
    // The smallest id no finger on the screen holds, as phones number their fingers.
    for (int id = 0;; ++id) {
        if (std::none_of(_touches.begin(), _touches.end(),
                         [id](const TrackedTouch& tracked) { return tracked.Touch.FingerId == id; })) {
            return id;
        }
    }
}

}  // namespace Platform
