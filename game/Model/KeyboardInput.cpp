/*
 * Polls the keyboard every frame and passes what it finds to the level flow or to the top window.
 * An arrow key becomes a swipe that skips InputModel's distance check but still obeys its Play
 * state. Escape has no such condition and works in other states too.
 */
#include "game/Model/KeyboardInput.h"

#include <memory>

#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"
#include "game/Model/ILevelFlow.h"
#include "game/Model/InputModel.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseWindow.h"
#include "korvel/UI/CloseWindowButton.h"

namespace Game::Model {

using Engine::Input;
using Engine::KeyCode;
using Korvel::Model::Models;

KeyboardInput* KeyboardInput::Install() {
    return Engine::GameObject::Create("KeyboardInput")->AddComponent<KeyboardInput>();
}

// One swipe at most comes out of a frame, chosen in the order up, right, left, down. With Up and
// Right pressed in the same frame the result is Forward, and Right is dropped.
std::optional<SwipeType> KeyboardInput::PressedSwipe() {
    if (Input::GetKeyDown(KeyCode::UpArrow)) {
        return SwipeType::Forward;
    }
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        return SwipeType::Right;
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        return SwipeType::Left;
    }
    if (Input::GetKeyDown(KeyCode::DownArrow)) {
        return SwipeType::Back;
    }
    return std::nullopt;
}

void KeyboardInput::Update() {
    if (const std::optional<SwipeType> swipe = PressedSwipe()) {
        Swipe(*swipe);
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        CloseTopWindow();
    }
}

void KeyboardInput::Swipe(SwipeType swipe) {
    // Both models are looked up at each key press, so this component may exist before they are
    // registered.
    const std::shared_ptr<InputModel> input = Models::Get<InputModel>();
    if (input == nullptr || input->GameState() != GameState::Play) {
        return;
    }
    if (const std::shared_ptr<ILevelFlow> game = Models::Get<ILevelFlow>()) {
        game->Swipe(swipe);
    }
}

void KeyboardInput::CloseTopWindow() {
    Korvel::UI::BaseWindow* top = Korvel::UI::BaseWindow::TopWindow();
    if (top == nullptr || top->IsPlayingAnim()) {
        return;
    }
    // The button the window wired to its close when it was initialised.
    auto* close = top->GetGameObject().GetComponentInChildren<Korvel::UI::CloseWindowButton>(true);
    if (close != nullptr && close->GetGameObject().ActiveInHierarchy()) {
        close->OnClick();
    }
}

}  // namespace Game::Model
