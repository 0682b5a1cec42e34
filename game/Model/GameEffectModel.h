#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Scene/Transform.h"
#include "game/Enums/GameEffectType.h"
#include "game/Model/Vfx/BaseGameEffect.h"
#include "korvel/Model/BaseModel.h"

namespace Game::Model {

// Hands out the particle effects of play from the pool, plays them where they are wanted, runs their
// timers and plays finished ones again instead of taking new ones. Effects handed out stay in its
// list for reuse.
class GameEffectModel : public Korvel::Model::BaseModel {
  public:
    // Lamp flashes prewarmed in the pool: enough for a column of units cleared at once.
    static constexpr int kPrewarmedLamps = 10;
    static constexpr int kPrewarmedConfetti = 1;

    Korvel::Model::BaseModel& Start() override;
    // Readies flashes for `lamps` at once (a level's start: one for each unit it sends, which may all
    // leave the map within a second), so that playing them allocates nothing.
    void PrepareLamps(std::size_t lamps);
    void Update(float deltaTime) override;

    // An effect for `model` (the one it already has, else a finished one, else a new one, which
    // becomes the model's), played at `pos`.
    void Play(Enums::GameEffectType type, const Korvel::Model::BaseModel* model, glm::vec3 pos);
    // A finished effect of the type played again at `pos`, or a new one.
    void Play(Enums::GameEffectType type, glm::vec3 pos);
    // A new effect from the pool under `parent` (nullptr: the effects' root); nullptr for a type
    // without effects, or when no template of it is registered.
    Vfx::BaseGameEffect* GetEffect(Enums::GameEffectType type, Engine::Transform* parent = nullptr);
    void Remove(Vfx::BaseGameEffect* effect);

    const std::vector<Engine::Ref<Vfx::BaseGameEffect>>& Effects() const { return _effects; }

  private:
    // Adds `count` effects of type T to the pool and wakes them once (what an effect sets up the
    // first time it is shown), so that the first play of each takes nothing new.
    template <class T>
    void Prewarm(std::size_t count);
    // A kept effect of the type that has finished playing, or null.
    Vfx::BaseGameEffect* FindFinished(Enums::GameEffectType type) const;
    void PlayAndKeep(Vfx::BaseGameEffect* effect, Enums::GameEffectType type, glm::vec3 pos);

    std::vector<Engine::Ref<Vfx::BaseGameEffect>> _effects;
    Engine::Ref<Engine::Transform> _vfxContainer;
    std::size_t _lamps = 0;         // lamp flashes made so far, in play or parked
    bool _missingReported[3] = {};  // by GameEffectType: an effect without a template was logged
};

}  // namespace Game::Model
