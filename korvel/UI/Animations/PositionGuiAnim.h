#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "korvel/Tools/Direction.h"
#include "korvel/UI/Animations/CustomGuiAnim.h"

namespace Korvel::UI::Animations {

// A slide: the element comes in from outside the screen to its place when it opens, and leaves the
// same way when it closes. Its place on screen is the anchored position it has the first time it
// plays (or is forced), and never changes afterwards.
class PositionGuiAnim final : public CustomGuiAnim {
  public:
    std::string_view TypeName() const override { return "PositionGuiAnim"; }
    // The base fields, then "_outOffScreenPos", "_recalculateOutOffScreenPos", "_direction".
    void Fields(Engine::FieldVisitor& visitor) override;

    PositionGuiAnim& PlayAnim(GuiAnimType type, std::function<void()> callback = {}) override;
    void Force(GuiAnimType type) override;

    // Works out the off-screen position from where the rectangle is now: just beyond the screen edge
    // on the side of `_direction`. With no side authored, the side is chosen once from the anchors
    // (up when they name none) and kept.
    void CalculateOffscreenPos();

  protected:
    void PlayOpenAnim(std::function<void()> callback = {}) override;
    void PlayCloseAnim(std::function<void()> callback = {}) override;

  private:
    // The anchored position outside the screen where the element comes from and goes to.
    glm::vec2 _outOffScreenPos{0.0f};
    // Recompute _outOffScreenPos at every play (for elements whose size or place changes).
    bool _recalculateOutOffScreenPos = false;
    Tools::Direction _direction = Tools::Direction::None;
    // The on-screen anchored position, fixed the first time it is needed.
    std::optional<glm::vec2> _defaultPos;
};

}  // namespace Korvel::UI::Animations
