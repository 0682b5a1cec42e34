#pragma once

#include <memory>

#include "game/Model/Vfx/BaseGameEffect.h"

namespace Game::Model::Vfx {

// A burst of confetti over an environment house that completes the level; reusable 4 seconds after it was
// played.
class ConfettiEffect final : public BaseGameEffect {
  public:
    static constexpr float kDuration = 4.0f;  // seconds until the effect may be played again

    std::string_view TypeName() const override { return "ConfettiEffect"; }

    using BaseGameEffect::Play;
    void Play(glm::vec3 pos) override;
};

}  // namespace Game::Model::Vfx
