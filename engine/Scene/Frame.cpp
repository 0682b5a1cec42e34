#include "engine/Scene/Frame.h"

#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/Scene.h"
#include "engine/Tween/Tweens.h"

namespace Engine {

void Frame::Run(float unscaledDeltaTime) {
    // The count is read again after every step: a game that drops back to one step mid-frame runs
    // no further step in it.
    for (int step = 0; step < Time::StepsPerFrame(); ++step) {
        Time::BeginFrame(unscaledDeltaTime);
        Scene& scene = Scene::Active();
        Physics::Step();
        scene.Update();
        Tweens::Update(Time::UnscaledDeltaTime());
        scene.LateUpdate();
        scene.EndOfFrame();
        // What the player did this frame is seen by its first step alone.
        Input::EndFrame();
    }
}

}  // namespace Engine
