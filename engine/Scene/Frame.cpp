#include "engine/Scene/Frame.h"

#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/Scene.h"
#include "engine/Tween/Tweens.h"

namespace Engine {

void Frame::Run(float unscaledDeltaTime) {
    Time::BeginFrame(unscaledDeltaTime);
    Scene& scene = Scene::Active();
    Physics::Step();
    scene.Update();
    Tweens::Update(Time::UnscaledDeltaTime());
    scene.LateUpdate();
    scene.EndOfFrame();
    Input::EndFrame();
}

}  // namespace Engine
