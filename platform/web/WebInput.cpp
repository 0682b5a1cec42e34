#include "platform/web/WebInput.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/Input/KeyCode.h"
#include "engine/Platform/Application.h"
#include "platform/web/WebCanvas.h"

namespace Platform {
namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::TouchPhase;

// By the key's place on the keyboard (KeyboardEvent.code), so that the keys are where players expect
// them whatever the layout.
std::optional<KeyCode> ToKeyCode(std::string_view code) {
    struct Key {
        std::string_view Code;
        KeyCode Key;
    };
    static constexpr Key kKeys[] = {
        {"Escape", KeyCode::Escape},
        {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},
        {"Space", KeyCode::Space},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"KeyP", KeyCode::P},
        {"F1", KeyCode::F1},
        {"F2", KeyCode::F2},
        {"F11", KeyCode::F11},
        {"F12", KeyCode::F12},
    };
    for (const Key& key : kKeys) {
        if (key.Code == code) {
            return key.Key;
        }
    }
    return std::nullopt;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* /*input*/) {
    const std::optional<KeyCode> key = ToKeyCode(event->code);
    if (!key) {
        return EM_FALSE;  // the browser's own: typing in the address bar, its shortcuts
    }
    if (event->repeat == EM_FALSE) {  // a held key is one press
        if (eventType == EMSCRIPTEN_EVENT_KEYDOWN) {
            Input::PressKey(*key);
        } else {
            Input::ReleaseKey(*key);
        }
    }
    return EM_TRUE;  // an arrow does not scroll the page, F1 opens no help
}

// The canvas's pointer events, in its drawing-buffer pixels from the top-left corner, each handed to
// the input with _LamplightWebPointer. The canvas captures a pointer that comes down on it, so a
// swipe that leaves it still ends; the page around takes no gesture of its own.
// (EM_JS passes its body through the C++ preprocessor, which would split an arrow's "=>": plain
// functions only.)
// clang-format off
EM_JS(void, ListenToPointers, (const char* selector, Platform::WebInput* input), {
    const canvas = document.querySelector(UTF8ToString(selector));
    function send(phase, event) {
        const rect = canvas.getBoundingClientRect();
        const x = (event.clientX - rect.left) * canvas.width / Math.max(rect.width, 1);
        const y = (event.clientY - rect.top) * canvas.height / Math.max(rect.height, 1);
        _LamplightWebPointer(input, event.pointerId, phase, x, y);
        event.preventDefault();
    }
    const listeners = {
        pointerdown: function(event) {
            canvas.setPointerCapture(event.pointerId);
            send(0, event);
        },
        pointermove: function(event) { send(1, event); },
        pointerup: function(event) { send(2, event); },
        pointercancel: function(event) { send(3, event); },
        contextmenu: function(event) { event.preventDefault(); }
    };
    for (const name in listeners) {
        canvas.addEventListener(name, listeners[name], {passive: false});
    }
    Module.lamplightPointerListeners = {canvas: canvas, listeners: listeners};
});

EM_JS(void, StopListeningToPointers, (), {
    const canvas = Module.lamplightPointerListeners.canvas;
    const listeners = Module.lamplightPointerListeners.listeners;
    for (const name in listeners) {
        canvas.removeEventListener(name, listeners[name]);
    }
    delete Module.lamplightPointerListeners;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void LamplightWebPointer(WebInput* input, int pointerId, int phase, float x,
                                                         float y) {
    if (phase < 0 || phase > static_cast<int>(WebInput::PointerPhase::Cancel)) {
        return;
    }
    input->OnPointer(pointerId, static_cast<WebInput::PointerPhase>(phase), x, y);
}

WebInput::WebInput(const WebCanvas& canvas) : _canvas(canvas) {
    ListenToPointers(_canvas.Selector().c_str(), this);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
}

WebInput::~WebInput() {
    StopListeningToPointers();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebInput::Pump() {
    // Events arrive between frames; this frame sees them together with the touches aged by one.
    if (_touchesChanged) {
        _engineTouches.clear();
        for (const TrackedTouch& tracked : _touches) {
            _engineTouches.push_back(tracked.Touch);
        }
        Input::SetTouches(_engineTouches);
        _touchesChanged = false;
    }
    StartTouchFrame();
}

void WebInput::OnPointer(int pointerId, PointerPhase phase, float x, float y) {
    const glm::vec2 position(x, static_cast<float>(_canvas.Height()) - y);
    if (Engine::Application::IsMobilePlatform()) {
        OnTouch(pointerId, phase, position);
    } else {
        OnMouse(pointerId, phase, position);
    }
}

void WebInput::OnMouse(int pointerId, PointerPhase phase, glm::vec2 position) {
    if (_mousePointer >= 0 && pointerId != _mousePointer) {
        return;  // a second finger on a touch screen while the first holds the button
    }
    Input::SetMousePosition(position);
    if (phase == PointerPhase::Down) {
        _mousePointer = pointerId;
        Input::PressMouseButton(0);
    } else if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) {
        if (_mousePointer >= 0) {
            Input::ReleaseMouseButton(0);
        }
        _mousePointer = -1;
    }
}

void WebInput::StartTouchFrame() {
    // What the coming frame starts from: ended touches gone, the others stationary until they move.
    const auto before = _touches.size();
    std::erase_if(_touches, [](const TrackedTouch& tracked) {
        return tracked.Touch.Phase == TouchPhase::Ended || tracked.Touch.Phase == TouchPhase::Canceled;
    });
    _touchesChanged = _touches.size() != before;
    for (TrackedTouch& tracked : _touches) {
        tracked.Touch.DeltaPosition = glm::vec2(0.0f);
        if (tracked.EndNextFrame) {
            tracked.Touch.Phase = TouchPhase::Ended;
            tracked.EndNextFrame = false;
        } else {
            tracked.Touch.Phase = TouchPhase::Stationary;
        }
        _touchesChanged = true;
    }
}

void WebInput::OnTouch(int pointerId, PointerPhase phase, glm::vec2 position) {
    auto found = std::find_if(_touches.begin(), _touches.end(), [pointerId](const TrackedTouch& tracked) {
        return tracked.Pointer == pointerId;
    });
    if (phase == PointerPhase::Down) {
        if (found != _touches.end()) {
            return;
        }
        TrackedTouch tracked;
        tracked.Pointer = pointerId;
        tracked.Touch.FingerId = NewFingerId();
        tracked.Touch.Position = position;
        tracked.Touch.Phase = TouchPhase::Began;
        _touches.push_back(tracked);
        _touchesChanged = true;
        return;
    }
    if (found == _touches.end() || found->Touch.Phase == TouchPhase::Ended ||
        found->Touch.Phase == TouchPhase::Canceled || found->EndNextFrame) {
        return;  // a pointer that moves without being down (a mouse hovering), or has lifted already
    }
    Engine::Touch& touch = found->Touch;
    touch.DeltaPosition += position - touch.Position;
    touch.Position = position;
    const TouchPhase next = phase == PointerPhase::Move ? TouchPhase::Moved
                            : phase == PointerPhase::Up ? TouchPhase::Ended
                                                        : TouchPhase::Canceled;
    if (next != TouchPhase::Moved && touch.Phase == TouchPhase::Began) {
        found->EndNextFrame = true;
    } else if (touch.Phase != TouchPhase::Began) {
        touch.Phase = next;
    }
    _touchesChanged = true;
}

int WebInput::NewFingerId() const {
    // The smallest id no finger on the screen holds, as phones number their fingers.
    for (int id = 0;; ++id) {
        if (std::none_of(_touches.begin(), _touches.end(),
                         [id](const TrackedTouch& tracked) { return tracked.Touch.FingerId == id; })) {
            return id;
        }
    }
}

}  // namespace Platform
