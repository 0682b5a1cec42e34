#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/Core/Ref.h"
#include "engine/Render/ParticleSystem.h"
#include "game/Enums/GameEffectType.h"
#include "korvel/BaseBehaviour.h"
#include "korvel/Model/BaseModel.h"

namespace Game::Model::Vfx {

// The root of an effect template: a particle system played where it is wanted, and reused once it
// has finished (Able).
class BaseGameEffect : public Korvel::BaseBehaviour {
  public:
    // "_type", "_vfx".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Plays the particle system where the effect is.
    virtual void Play();
    // Moves the effect to a world position and plays it; an effect without a particle system plays
    // nothing and stays where it is.
    virtual void Play(glm::vec3 pos);
    // Moves the effect's UI rectangle to an anchored position and plays it (effects on a canvas).
    virtual void Play(glm::vec2 pos);
    virtual void Hide();
    virtual void SetOwner(Engine::Transform* owner, const std::shared_ptr<Korvel::Model::BaseModel>& model);

    Enums::GameEffectType Type() const { return _type; }
    Engine::ParticleSystem* Vfx() const { return _vfx.Get(); }
    Engine::Transform* OwnerTransform() const { return _ownerTransform.Get(); }
    std::shared_ptr<Korvel::Model::BaseModel> OwnerModel() const { return _ownerModel.lock(); }

    // Counts down the run started by the last play.
    void UpdateMe(float deltaTime) override;

    // The effect has finished and may be played again.
    bool Able = false;

  protected:
    // Starts the effect's run of `seconds`, at the end of which it becomes Able again.
    void RestartTimer(float seconds);

  private:
    Enums::GameEffectType _type = Enums::GameEffectType::None;
    Engine::Ref<Engine::ParticleSystem> _vfx;
    Engine::Ref<Engine::Transform> _ownerTransform;
    std::weak_ptr<Korvel::Model::BaseModel> _ownerModel;
    float _secondsLeft = 0.0f;  // of the run under way
};

}  // namespace Game::Model::Vfx
