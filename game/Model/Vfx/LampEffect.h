#pragma once

#include <memory>

#include "game/Model/Vfx/BaseGameEffect.h"

namespace Game::Model::Vfx {

// A flash where a unit leaves the map; reusable 1 second after it was played.
class LampEffect final : public BaseGameEffect {
  public:
    static constexpr float kDuration = 1.0f;  // seconds until the effect may be played again

    std::string_view TypeName() const override { return "LampEffect"; }

    using BaseGameEffect::Play;
    void Play(glm::vec3 pos) override;
};

}  // namespace Game::Model::Vfx
