#include "game/Model/FastForward.h"

#include "engine/Core/Time.h"
#include "game/View/Path/PathView.h"

namespace Game::Model {

FastForward::~FastForward() {
    Stop();
}

void FastForward::Watch(View::Path::PathView& path) {
    // The path goes with its level's map, and its event with it: there is nothing to unsubscribe.
    path.Stopped.Subscribe([this] { Stop(); });
}

void FastForward::Start() {
    _on = true;
    Engine::Time::SetStepsPerFrame(kSpeed);
}

void FastForward::Stop() {
    if (!_on) {
        return;
    }
    _on = false;
    Engine::Time::SetStepsPerFrame(1);
}

}  // namespace Game::Model
