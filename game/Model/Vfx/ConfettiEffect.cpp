/*
 * Starts the reuse countdown, then plays at a world position; the other Play overloads leave the
 * countdown alone.
 */
#include "game/Model/Vfx/ConfettiEffect.h"

namespace Game::Model::Vfx {

void ConfettiEffect::Play(glm::vec3 pos) {
    RestartTimer(kDuration);
    BaseGameEffect::Play(pos);
}

}  // namespace Game::Model::Vfx
