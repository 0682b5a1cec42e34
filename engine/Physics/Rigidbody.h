#pragma once

#include "engine/Scene/Component.h"

namespace Engine {

// Marks its object as a mover for the trigger physics: the colliders of this object are tested
// against every other collider, and only pairs with a body on at least one side are reported.
// Bodies are kinematic: they go where their transform is put (units walk their path by setting
// their position); nothing is simulated.
class Rigidbody final : public Component {
  public:
    Rigidbody() = default;
    std::string_view TypeName() const override { return "Rigidbody"; }

  protected:
    void OnEnable() override { RefreshColliders(); }
    void OnDisable() override { RefreshColliders(); }

  private:
    bool ReceivesFrameCallbacks() const override { return false; }
    void RefreshColliders();
};

}  // namespace Engine
