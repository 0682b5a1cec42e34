/*
 * Plays scripted swipes and button taps as mouse drags, one step a frame. Swipe and Tap append a
 * drag to a shared queue, and Feed advances the front drag and drops it once done, so gestures run
 * one after another in the order they were asked for. Tap finds its button when called, not when
 * the drag is played.
 */
#include "ScriptedInput.h"

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"
#include "game/Model/SwipeDrag.h"

namespace Lamplight {

namespace {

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
    _gestures.push_back(Game::Model::SwipeDrag(swipe));
}

bool ScriptedInput::Tap(const std::string& buttonName) {
    Engine::Button* button = FindButton(buttonName);
    auto* rect = button != nullptr
                     ? dynamic_cast<Engine::RectTransform*>(&button->GetGameObject().GetTransform())
                     : nullptr;
    if (rect == nullptr) {
        return false;
    }
    // Opposite corners average to the middle: (100, 40) and (300, 100) give (200, 70). Start and
    // end are equal, so the pointer never moves between press and release.
    const auto corners = rect->WorldCorners();
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    _gestures.emplace_back(centre, centre, 0);
    return true;
}

bool ScriptedInput::HasButton(const std::string& buttonName) {
    return FindButton(buttonName) != nullptr;
}

void ScriptedInput::Feed() {
    if (_gestures.empty()) {
        return;
    }
    _gestures.front().NextFrame();
    if (_gestures.front().Done()) {
        _gestures.pop_front();
    }
}

}  // namespace Lamplight
