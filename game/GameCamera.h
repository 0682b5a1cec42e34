#pragma once

#include <glm/vec2.hpp>

#include "engine/Core/Ref.h"
#include "engine/Render/Camera.h"
#include "korvel/BaseBehaviour.h"

namespace Game {

// The scene's camera rig: publishes the camera for the rest of the game and fits its orthographic
// size to the screen once, when the scene starts, so the map keeps the width it has on the reference
// portrait phone: narrower screens see more height, wider ones less.
class GameCamera final : public Korvel::BaseBehaviour {
  public:
    // The reference screen in pixels, portrait.
    static constexpr glm::vec2 DefaultResolution{1242.0f, 2688.0f};

    std::string_view TypeName() const override { return "GameCamera"; }

    // The rig of the running scene and its camera; nullptr while there is none.
    static GameCamera* Instance() { return _instance.Get(); }
    static Engine::Camera* EngineCam() { return _engineCam.Get(); }

  protected:
    void Awake() override;

  private:
    static inline Engine::Ref<GameCamera> _instance;
    static inline Engine::Ref<Engine::Camera> _engineCam;
    static inline float _initialSize = 0.0f;  // world units, the camera's size as authored
    static inline float _targetAspect = DefaultResolution.x / DefaultResolution.y;
};

}  // namespace Game
