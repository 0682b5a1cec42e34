/*
 * Publishes the camera rig and scales the authored orthographic size once, on waking.
 */
#include "game/GameCamera.h"

#include "engine/Core/Log.h"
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
    // Visible width is proportional to size times aspect, so this keeps it constant: size 10 at
    // aspect 0.5625 becomes 10 * 0.462 / 0.5625, about 8.2.
    camera->SetOrthographicSize(_initialSize * _targetAspect / camera->Aspect());
}

}  // namespace Game
