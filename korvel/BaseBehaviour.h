#pragma once

#include "engine/Scene/Component.h"

namespace Engine {
class Transform;
}

namespace Korvel {

// Base of the game's scene components. The *Me hooks are not called by the engine: their owners call
// them (a model its view, the UI registry its elements), so the order of the game's work is decided
// by the game's own frame.
class BaseBehaviour : public Engine::Component {
  public:
    // The component's scene transform, looked up once.
    Engine::Transform& transform();

    virtual void StartMe() {}
    virtual void UpdateMe(float /*deltaTime*/) {}
    virtual void FixedUpdateMe(float /*fixedTime*/) {}
    virtual void LateUpdateMe() {}

  private:
    Engine::Transform* _cachedTransform = nullptr;
    bool _transformIsCached = false;
};

}  // namespace Korvel
