/*
 * Turns a swipe or a tap into a queue of pointer steps and hands them to the engine's input one at
 * a time. Queuing touches no input: Feed takes one step off the front, moves the mouse there and
 * then presses or releases button 0. Gestures queued back to back therefore play in order. The
 * button search looks at the scene as it is at the moment of the call.
 */
#include "ScriptedInput.h"

#include "engine/Input/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"

namespace Lamplight {

namespace {

// Twice the distance a swipe must travel, reached in four steps so that it passes the dead zone
// while the button is held.
constexpr float kSwipeLength = 160.0f;  // screen pixels
constexpr int kSwipeSteps = 4;

glm::vec2 Direction(Game::Model::SwipeType swipe) {
    switch (swipe) {
        case Game::Model::SwipeType::Forward:
            return {0.0f, 1.0f};
        case Game::Model::SwipeType::Right:
            return {1.0f, 0.0f};
        case Game::Model::SwipeType::Left:
            return {-1.0f, 0.0f};
        case Game::Model::SwipeType::Back:
            break;
    }
    return {0.0f, -1.0f};
}

// The first interactable match wins; a button with the right name that is not interactable is
// passed over and the search goes on.
Engine::Button* FindButton(const std::string& name) {
    for (const auto& root : Engine::Scene::Active().Roots()) {
        for (Engine::Button* button : root->GetComponentsInChildren<Engine::Button>()) {
            if (button->GetGameObject().Name() == name && button->IsInteractable()) {
                return button;
            }
        }
    }
    return nullptr;
}

}  // namespace

void ScriptedInput::Swipe(Game::Model::SwipeType swipe) {
    const glm::vec2 centre(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                           static_cast<float>(Engine::Screen::Height()) * 0.5f);
    _steps.push_back({centre, true, false});
    // The moves land 40, 80, 120 and 160 pixels from the centre; with the press and the release, a
    // swipe takes six calls of Feed.
    for (int i = 1; i <= kSwipeSteps; ++i) {
        _steps.push_back({centre + Direction(swipe) * (kSwipeLength * static_cast<float>(i) / kSwipeSteps)});
    }
    _steps.push_back({centre + Direction(swipe) * kSwipeLength, false, true});
}

bool ScriptedInput::Tap(const std::string& buttonName) {
    Engine::Button* button = FindButton(buttonName);
    auto* rect = button != nullptr
                     ? dynamic_cast<Engine::RectTransform*>(&button->GetGameObject().GetTransform())
                     : nullptr;
    if (rect == nullptr) {
        return false;
    }
    const auto corners = rect->WorldCorners();
    // Worked out when the tap is queued, so a button that moves before the steps are fed is tapped
    // at its old place.
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    _steps.push_back({centre, true, false});
    _steps.push_back({centre, false, true});
    return true;
}

bool ScriptedInput::HasButton(const std::string& buttonName) {
    return FindButton(buttonName) != nullptr;
}

void ScriptedInput::Feed() {
    if (_steps.empty()) {
        return;
    }
    const Step step = _steps.front();
    _steps.pop_front();
    // The position goes first so that a press or release happens at this step's spot, not the
    // previous one.
    Engine::Input::SetMousePosition(step.Position);
    if (step.Press) {
        Engine::Input::PressMouseButton(0);
    }
    if (step.Release) {
        Engine::Input::ReleaseMouseButton(0);
    }
}

}  // namespace Lamplight
