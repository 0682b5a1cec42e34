#include "game/Model/Vfx/ConfettiEffect.h"

namespace Game::Model::Vfx {

void ConfettiEffect::Play(glm::vec3 pos) {
    RestartTimer(_timer, kDuration);
    BaseGameEffect::Play(pos);
}

void ConfettiEffect::UpdateMe(float deltaTime) {
    if (_timer != nullptr) {
        _timer->Change(deltaTime, true);
    }
    BaseGameEffect::UpdateMe(deltaTime);
}

}  // namespace Game::Model::Vfx
