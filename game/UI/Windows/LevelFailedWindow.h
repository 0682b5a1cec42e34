#pragma once

#include <string_view>

#include "engine/Core/Ref.h"
#include "korvel/UI/BaseWindow.h"

namespace Korvel::UI {
class BaseButton;
}

namespace Game::UI::Windows {

// Opened by the level flow when a level is lost. Its button builds the level again from its map, then
// closes the window.
class LevelFailedWindow final : public Korvel::UI::BaseWindow {
  public:
    std::string_view TypeName() const override { return "LevelFailedWindow"; }
    // BaseWindow's fields, then "_restartLevel".
    void Fields(Engine::FieldVisitor& visitor) override;

    void Init() override;

  private:
    Engine::Ref<Korvel::UI::BaseButton> _restartLevel;
};

}  // namespace Game::UI::Windows
