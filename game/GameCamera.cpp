#include "game/GameCamera.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Log.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/GameObject.h"

namespace Game {

void GameCamera::Awake() {
    _instance = this;
    _engineCam = GetGameObject().GetComponentInChildren<Engine::Camera>();
    Engine::Camera* camera = _engineCam.Get();
    if (camera == nullptr) {
        Engine::Log::Error("GameCamera '{}' has no Camera below it; the view is not fitted to the screen",
                           GetGameObject().Name());
        return;
    }
    _initialSize = camera->OrthographicSize();
    _targetAspect = DefaultResolution.x / DefaultResolution.y;
    _initialPosition = camera->GetTransform().LocalPosition();
    Fit(*camera);
}

void GameCamera::Update() {
    Engine::Camera* camera = _engineCam.Get();
    if (camera == nullptr) {
        return;
    }
    if (_fittedScreen != glm::ivec2(Engine::Screen::Width(), Engine::Screen::Height()) ||
        !(_fittedSafeArea == Engine::Screen::SafeArea())) {
        Fit(*camera);
    }
}

void GameCamera::Fit(Engine::Camera& camera) {
    _fittedScreen = {Engine::Screen::Width(), Engine::Screen::Height()};
    _fittedSafeArea = Engine::Screen::SafeArea();
    const auto screen = glm::vec2(_fittedScreen);
    const Engine::Rect safe = _fittedSafeArea;
    if (screen.x <= 0.0f || screen.y <= 0.0f || safe.Width <= 0.0f || safe.Height <= 0.0f) {
        return;  // no screen yet: nothing to fit to
    }
    // The reference area is 2 x size high and _targetAspect times that wide; the smallest size at
    // which both fit in the safe area.
    const float size = _initialSize * std::max(screen.y / safe.Height, _targetAspect * screen.y / safe.Width);
    camera.SetOrthographicSize(size);
    // The reference area's centre on the safe area's centre: the camera slides across its own view.
    const glm::vec2 offset = (safe.Center() - screen * 0.5f) * (2.0f * size / screen.y);
    Engine::Transform& lens = camera.GetTransform();
    const glm::quat rotation = lens.LocalRotation();
    lens.SetLocalPosition(_initialPosition - rotation * glm::vec3(offset.x, offset.y, 0.0f));
}

}  // namespace Game
