/*
 * Turns key presses into changes of the engine's time scale and of the UI root's active state;
 * nothing is stored here, so pause and fast-forward each decide from the scale the other may have
 * set.
 */
#include "game/Cheats.h"

#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"
#include "korvel/UI/GameUI.h"

namespace Game {

using Engine::KeyCode;
using Engine::Time;

void Cheats::Update() {
    Pause();
    FastForward(KeyCode::F11, 3.0f);
    FastForward(KeyCode::F12, 10.0f);
    if (IsKeyDown(KeyCode::F1)) {
        SetUIActive(false);
    }
    if (IsKeyDown(KeyCode::F2)) {
        SetUIActive(true);
    }
}

void Cheats::Pause() {
    if (IsKeyDown(KeyCode::P)) {
        // Speeds 1, 3 and 10 pause; a scale below 1 resumes at 1.
        Time::SetTimeScale(Time::TimeScale() >= 1.0f ? 0.0f : 1.0f);
    }
}

void Cheats::FastForward(KeyCode key, float scale) {
    if (IsKeyDown(key)) {
        Time::SetTimeScale(Time::TimeScale() > 1.0f ? 1.0f : scale);
    }
}

void Cheats::SetUIActive(bool active) {
    if (Engine::Transform* root = Korvel::UI::GameUI::Root()) {
        root->GetGameObject().SetActive(active);
    }
}

bool Cheats::IsKeyDown(KeyCode key) {
    return Engine::Input::GetKeyDown(key);
}

}  // namespace Game
