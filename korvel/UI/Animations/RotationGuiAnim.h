#pragma once

#include <string_view>

#include "korvel/UI/Animations/CustomGuiAnim.h"

namespace Korvel::UI::Animations {

// A spin-in: the element turns from a tilted angle to upright when it opens. It has no close
// animation: closing completes at once.
class RotationGuiAnim final : public CustomGuiAnim {
  public:
    std::string_view TypeName() const override { return "RotationGuiAnim"; }
    // The base fields, then "_outOffScreenRotation", "_delay".
    void Fields(Engine::FieldVisitor& visitor) override;

    // The owner's delay comes on top of the component's own `_delay`.
    RotationGuiAnim& SetDelay(float delay) override;

  protected:
    void PlayOpenAnim(std::function<void()> callback = {}) override;

  private:
    // Degrees about the screen axis that the open animation starts from.
    float _outOffScreenRotation = 0.0f;
    // Seconds the open animation waits before it starts turning.
    float _delay = 0.0f;
};

}  // namespace Korvel::UI::Animations
