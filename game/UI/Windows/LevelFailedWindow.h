#pragma once

#include <string_view>

#include "engine/Core/Ref.h"
#include "korvel/UI/BaseWindow.h"

namespace Korvel::UI {
class BaseButton;
}

namespace Game::UI {
class LocalizedLabel;
}

namespace Game::UI::Windows {

// Opened by the level flow when a level is lost. Under its title one line says why (the lake filled
// too early, the units ran into each other); its button builds the level again from its map, then
// closes the window.
class LevelFailedWindow final : public Korvel::UI::BaseWindow {
  public:
    std::string_view TypeName() const override { return "LevelFailedWindow"; }
    // BaseWindow's fields, then "_restartLevel", "_cause".
    void Fields(Engine::FieldVisitor& visitor) override;

    void Init() override;
    // Shows the cause of the loss the level flow knows of; without one the line stays hidden.
    Korvel::UI::BaseUI& Open() override;

  private:
    Engine::Ref<Korvel::UI::BaseButton> _restartLevel;
    Engine::Ref<LocalizedLabel> _cause;
};

}  // namespace Game::UI::Windows
