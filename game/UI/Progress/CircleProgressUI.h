#pragma once

#include <string_view>

#include "engine/Core/Ref.h"
#include "game/UI/Progress/ProgressItemUI.h"

namespace Engine {
class Image;
}

namespace Game::UI::Progress {

// A progress as a radial fill: the image's fill amount is the progress's share of its target.
class CircleProgressUI final : public ProgressItemUI {
  public:
    std::string_view TypeName() const override { return "CircleProgressUI"; }
    // "_fill": an image in a fill mode (radial for the circles).
    void Fields(Engine::FieldVisitor& visitor) override;

    void Destroy() override;

  protected:
    void Redraw() override;

  private:
    Engine::Ref<Engine::Image> _fill;
};

}  // namespace Game::UI::Progress
