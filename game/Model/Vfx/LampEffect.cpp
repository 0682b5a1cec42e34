#include "game/Model/Vfx/LampEffect.h"

namespace Game::Model::Vfx {

void LampEffect::Play(glm::vec3 pos) {
    RestartTimer(_timer, kDuration);
    BaseGameEffect::Play(pos);
}

void LampEffect::UpdateMe(float deltaTime) {
    if (_timer != nullptr) {
        _timer->Change(deltaTime, true);
    }
    BaseGameEffect::UpdateMe(deltaTime);
}

}  // namespace Game::Model::Vfx
