/*
 * Polls the game model each frame and shows, hides and tints one button from its answers. A tap
 * only switches the model's fast-forward state; the tint follows at the next Update, which is also
 * where the model pointer that the tap uses is obtained.
 */
#include "game/UI/HUD/FastForwardButton.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/Image.h"
#include "game/Model/GameModel.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"

namespace Game::UI::HUD {

void FastForwardButton::Fields(Engine::FieldVisitor& visitor) {
    BaseBehaviour::Fields(visitor);
    visitor("_button", _button);
}

void FastForwardButton::Start() {
    if (Korvel::UI::BaseButton* button = _button.Get()) {
        button->SetCallback([this] { OnClick(); });
    } else {
        Engine::Log::Error("FastForwardButton '{}' has no _button; the wait cannot be skipped",
                           GetGameObject().Name());
    }
}

void FastForwardButton::Update() {
    Korvel::UI::BaseButton* button = _button.Get();
    if (button == nullptr) {
        return;
    }
    // A weak pointer that was never set counts as expired too, so this one test serves both the
    // first lookup and a model that has gone away.
    if (_gameModel.expired()) {
        _gameModel = Korvel::Model::Models::Get<Model::GameModel>();
    }
    const std::shared_ptr<Model::GameModel> game = _gameModel.lock();
    const bool offered = game != nullptr && game->CanFastForward();
    if (button->GetGameObject().ActiveSelf() != offered) {
        button->GetGameObject().SetActive(offered);
    }
    // `offered` is true only with a live game, so the tint can use `game` without another test.
    if (auto* image = offered ? button->GetGameObject().GetComponent<Engine::Image>() : nullptr) {
        image->SetColor(game->IsFastForward() ? kFastTint : kNormalTint);
    }
}

void FastForwardButton::OnClick() {
    const std::shared_ptr<Model::GameModel> game = _gameModel.lock();
    if (game == nullptr) {
        return;
    }
    if (game->IsFastForward()) {
        game->StopFastForward();
    } else {
        game->StartFastForward();
    }
}

}  // namespace Game::UI::HUD
