#pragma once

#include <string_view>

#include "korvel/UI/Animations/CustomGuiAnim.h"

namespace Korvel::UI::Animations {

// A pop: the element grows from a smaller uniform scale to full size when it opens, and shrinks a
// little as it closes. The UI root carries the shared setup that windows without animations of
// their own copy (see BaseWindow).
class ScaleGuiAnim final : public CustomGuiAnim {
  public:
    std::string_view TypeName() const override { return "ScaleGuiAnim"; }
    // The base fields, then "_showStartScale", "_hideEndScale".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Takes the durations, curves (shared, not duplicated) and scales of `source`; not its target.
    ScaleGuiAnim& CopyFrom(const ScaleGuiAnim& source);

    // The scale stays 1 either way: a closed element is switched off by its owner.
    void Force(GuiAnimType type) override;

  protected:
    void PlayOpenAnim(std::function<void()> callback = {}) override;
    void PlayCloseAnim(std::function<void()> callback = {}) override;

  private:
    // Uniform scale the open animation starts from, and the close animation ends at.
    float _showStartScale = 0.5f;
    float _hideEndScale = 0.7f;
};

}  // namespace Korvel::UI::Animations
