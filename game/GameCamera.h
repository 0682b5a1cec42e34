#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Core/Ref.h"
#include "engine/Platform/Rect.h"
#include "engine/Render/Camera.h"
#include "korvel/BaseBehaviour.h"

namespace Game {

// The scene's camera rig: publishes the camera for the rest of the game and fits the view to the
// screen so that the whole area the camera sees on the reference portrait phone stays in sight,
// inside the screen's safe area: a narrower screen sees more height, a wider one more width, and the
// map keeps the room below the HUD it has on the reference phone. It fits again whenever the
// screen's size or safe area changes (a window resized, a phone turned, a page's canvas resized).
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
    void Update() override;

  private:
    void Fit(Engine::Camera& camera);

    static inline Engine::Ref<GameCamera> _instance;
    static inline Engine::Ref<Engine::Camera> _engineCam;
    static inline float _initialSize = 0.0f;  // world units, the camera's size as authored
    static inline float _targetAspect = DefaultResolution.x / DefaultResolution.y;

    glm::vec3 _initialPosition{};  // the camera's place as authored, looking at the reference area's centre
    // The screen the view was last fitted to.
    glm::ivec2 _fittedScreen{};
    Engine::Rect _fittedSafeArea{};
};

}  // namespace Game
