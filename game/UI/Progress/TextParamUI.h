#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "game/UI/GameParamUI.h"

namespace Engine {
class TextLabel;
}

namespace Korvel::UI {
class TextAutoSize;
}

namespace Game::Model::Numbers {
class GameParam;
}

namespace Game::UI::Progress {

// A levelled parameter (coins, the session count) as a whole number: its value rounded to the
// nearest integer, a tie to the even one (2.5 shows 2, 3.5 shows 4). It redraws within every change
// of the value and of the level. Binding another parameter first lets go of the previous one, and
// the widget lets go of its parameter when it is destroyed.
class TextParamUI final : public GameParamUI {
  public:
    ~TextParamUI() override;

    std::string_view TypeName() const override { return "TextParamUI"; }
    // "_text", "_textAutoSize" (may be null: the text is written to the label directly).
    void Fields(Engine::FieldVisitor& visitor) override;

    const std::shared_ptr<Model::Numbers::GameParam>& GameParam() const { return _gameParam; }
    // Binds `gameParam` and redraws. A null parameter is refused (logged) and the old binding stays.
    void SetParam(std::shared_ptr<Model::Numbers::GameParam> gameParam);
    // Writes `text` through the text fitter when there is one, else to the label.
    void SetText(std::string text);
    // Stops listening to the bound parameter (nothing happens without one).
    void Destroy();

  protected:
    void OnDestroy() override;

  private:
    void Redraw();

    Engine::Ref<Engine::TextLabel> _text;
    Engine::Ref<Korvel::UI::TextAutoSize> _textAutoSize;
    std::shared_ptr<Model::Numbers::GameParam> _gameParam;
    Engine::EventToken _levelChangedToken;
    Engine::EventToken _updatedToken;
};

}  // namespace Game::UI::Progress
