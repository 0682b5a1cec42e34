#pragma once

#include <string_view>

#include "engine/Core/Ref.h"
#include "korvel/UI/BaseWindow.h"

namespace Korvel::UI {
class BaseButton;
}

namespace Game::UI::Windows {

// Opened by the level flow when a level is won. Its button moves on to the next level (which saves)
// and then closes the window.
class LevelCompleteWindow final : public Korvel::UI::BaseWindow {
  public:
    std::string_view TypeName() const override { return "LevelCompleteWindow"; }
    // BaseWindow's fields, then "_nextLevel".
    void Fields(Engine::FieldVisitor& visitor) override;

    void Init() override;

  private:
    Engine::Ref<Korvel::UI::BaseButton> _nextLevel;
};

}  // namespace Game::UI::Windows
