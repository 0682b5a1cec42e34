#pragma once

#include <string_view>

#include "engine/Scene/Component.h"

namespace Engine {

// Fades, locks or lets the pointer through a whole part of the UI at once. Groups nest: the alpha of
// everything below is the product of the alphas of the enabled groups on it and above it, and one
// group that is not interactable (or does not block raycasts) is enough to switch that off for its
// whole subtree.
class CanvasGroup final : public Component {
  public:
    std::string_view TypeName() const override { return "CanvasGroup"; }
    // "_alpha", "_interactable", "_blocksRaycasts".
    void Fields(FieldVisitor& visitor) override;

    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // When false, the pointer passes through this group's subtree to whatever lies behind it.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // The combined effect of the enabled groups on an object and its ancestors.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

  private:
    bool ReceivesFrameCallbacks() const override { return false; }

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace Engine
