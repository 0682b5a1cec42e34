#pragma once

#include <memory>
#include <string_view>

#include "engine/Core/Color.h"
#include "engine/Core/Ref.h"
#include "korvel/BaseBehaviour.h"

namespace Korvel::UI {
class BaseButton;
}

namespace Game::Model {
class GameModel;
}

namespace Game::UI::HUD {

// The HUD's fast-forward switch. Its button shows while the level's path moves and no junction asks
// for a direction; a tap runs the level at three times speed (the button turns gold), another tap
// or the next junction brings it back to normal. It sits on an object of its own that stays
// active, so that it can show and hide its button every frame.
class FastForwardButton final : public Korvel::BaseBehaviour {
  public:
    // Normal speed and three times speed, as the button's tint.
    static constexpr Engine::Color kNormalTint{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color kFastTint{1.0f, 0.8f, 0.32f, 1.0f};

    std::string_view TypeName() const override { return "FastForwardButton"; }
    // "_button".
    void Fields(Engine::FieldVisitor& visitor) override;

    Korvel::UI::BaseButton* Button() const { return _button.Get(); }

  protected:
    void Start() override;
    void Update() override;

  private:
    void OnClick();

    Engine::Ref<Korvel::UI::BaseButton> _button;
    std::weak_ptr<Model::GameModel> _gameModel;
};

}  // namespace Game::UI::HUD
