/*
 * Restarts the reuse countdown first, so it runs even without a particle system.
 */
#include "game/Model/Vfx/LampEffect.h"

namespace Game::Model::Vfx {

void LampEffect::Play(glm::vec3 pos) {
    RestartTimer(kDuration);
    BaseGameEffect::Play(pos);
}

}  // namespace Game::Model::Vfx
