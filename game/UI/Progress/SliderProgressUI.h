#pragma once

#include <string_view>

#include "engine/Core/Ref.h"
#include "game/UI/Progress/ProgressItemUI.h"

namespace Engine {
class Slider;
class TextLabel;
}  // namespace Engine

namespace Game::UI::Progress {

// A progress as a bar: the slider shows the progress's share of its target (0 to 1), and the optional
// label the same share in percent ("25%").
class SliderProgressUI final : public ProgressItemUI {
  public:
    std::string_view TypeName() const override { return "SliderProgressUI"; }
    // "_slider", "_text" (may be null).
    void Fields(Engine::FieldVisitor& visitor) override;

  protected:
    void Redraw() override;

  private:
    Engine::Ref<Engine::Slider> _slider;
    Engine::Ref<Engine::TextLabel> _text;
};

}  // namespace Game::UI::Progress
