/*
 * Plays visual effects taken from the pool and keeps the ones it has played in _effects, so that
 * later requests can reuse them. A request tries a kept effect first and goes to the pool when
 * none fits; PlayAndKeep then starts it and lists it. Start warms the pool beforehand, and Update
 * advances the listed effects each frame.
 */
#include "game/Model/GameEffectModel.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "game/MainGame.h"
#include "game/Model/Vfx/ConfettiEffect.h"
#include "game/Model/Vfx/LampEffect.h"
#include "korvel/Pooling/Pool.h"

namespace Game::Model {

using Enums::GameEffectType;
using Korvel::Pooling::Pool;
using Vfx::BaseGameEffect;

Korvel::Model::BaseModel& GameEffectModel::Start() {
    _vfxContainer = MainGame::VfxContainer();
    Prewarm<Vfx::ConfettiEffect>(kPrewarmedConfetti);
    PrepareLamps(kPrewarmedLamps);
    return BaseModel::Start();
}

void GameEffectModel::PrepareLamps(std::size_t lamps) {
    // _lamps is the highest count asked for so far, and just the difference is made: 10 and then
    // 25 makes 15 more, and a later 20 makes none.
    if (lamps > _lamps) {
        Prewarm<Vfx::LampEffect>(lamps - _lamps);
        _lamps = lamps;
    }
    // Every effect made may end up in the list.
    _effects.reserve(_lamps + kPrewarmedConfetti);
}

template <class T>
void GameEffectModel::Prewarm(std::size_t count) {
    Pool::Spawn<T>(static_cast<int>(count));
    // Shown once under the effects' root: the particles' room, their place among the playing
    // systems and the root's room for them are made now. The newest parked come out first.
    std::vector<T*> woken;
    woken.reserve(count);
    // All are taken out before any goes back. Returning each one inside the loop would bring the
    // same effect out again and leave the others cold.
    for (std::size_t i = 0; i < count; ++i) {
        if (T* effect = Pool::Pop<T>(_vfxContainer.Get(), true)) {
            effect->Hide();
            woken.push_back(effect);
        }
    }
    Pool::PushAllToPoolAndClear(woken);
}

void GameEffectModel::Update(float deltaTime) {
    // Goes by index and re-reads the size, because an effect's update may lead to Play or Remove,
    // which change the list and would break an iterator.
    for (std::size_t i = 0; i < _effects.size(); ++i) {
        if (BaseGameEffect* effect = _effects[i].Get()) {
            effect->UpdateMe(deltaTime);
        }
    }
    BaseModel::Update(deltaTime);
}

void GameEffectModel::Play(GameEffectType type, const Korvel::Model::BaseModel* model, glm::vec3 pos) {
    BaseGameEffect* found = nullptr;
    for (const auto& effect : _effects) {
        // An effect that already belongs to this model is restarted even if it is still playing,
        // so repeated calls do not stack effects on one model.
        if (effect && effect->Type() == type && effect->OwnerModel().get() == model) {
            found = effect.Get();
            break;
        }
    }
    if (found == nullptr) {
        // The model's first: a finished one played again (every level's goal house asks for its
        // own confetti, and a new one each time would pile up over a session), else a new one.
        found = FindFinished(type);
        if (found == nullptr) {
            found = GetEffect(type);
        }
        if (found != nullptr && model != nullptr) {
            // lock() gives null instead of throwing when no shared pointer holds the model; the
            // effect then has no owner. The cast is needed because the model comes in as const.
            found->SetOwner(
                nullptr, std::const_pointer_cast<Korvel::Model::BaseModel>(model->weak_from_this().lock()));
        }
    }
    PlayAndKeep(found, type, pos);
}

void GameEffectModel::Play(GameEffectType type, glm::vec3 pos) {
    // Takes a finished effect or a new one, so effects still playing run on undisturbed.
    BaseGameEffect* found = FindFinished(type);
    PlayAndKeep(found != nullptr ? found : GetEffect(type), type, pos);
}

BaseGameEffect* GameEffectModel::FindFinished(GameEffectType type) const {
    for (const auto& effect : _effects) {
        if (effect && effect->Type() == type && effect->Able) {
            return effect.Get();
        }
    }
    return nullptr;
}

void GameEffectModel::PlayAndKeep(BaseGameEffect* effect, GameEffectType type, glm::vec3 pos) {
    if (effect == nullptr) {
        const auto slot = static_cast<std::size_t>(type);
        // One error per type: 50 requests for a missing effect log a single line. The bounds check
        // keeps a type outside the array from indexing it.
        if (slot < std::size(_missingReported) && !_missingReported[slot]) {
            _missingReported[slot] = true;
            Engine::Log::Error("There is no {} effect to play: its template is not registered in Prefabs",
                               Engine::EnumName(type));
        }
        return;
    }
    effect->Play(pos);
    // Listed once however often it is replayed; a second entry would advance it twice per frame.
    if (std::find(_effects.begin(), _effects.end(), Engine::Ref<BaseGameEffect>(effect)) == _effects.end()) {
        _effects.emplace_back(effect);
    }
}

BaseGameEffect* GameEffectModel::GetEffect(GameEffectType type, Engine::Transform* parent) {
    Engine::Transform* at = parent != nullptr ? parent : _vfxContainer.Get();
    // The pool is asked by C++ class, so a new effect type needs a case here. Without one the
    // result is null, which PlayAndKeep reports.
    switch (type) {
        case GameEffectType::ConfettiEffect:
            return Pool::Pop<Vfx::ConfettiEffect>(at, true);
        case GameEffectType::LampEffect:
            return Pool::Pop<Vfx::LampEffect>(at, true);
        default:
            return nullptr;
    }
}

void GameEffectModel::Remove(BaseGameEffect* effect) {
    // Later effects move down a place. If one removes itself during Update, its follower takes its
    // index and waits for the next frame.
    std::erase_if(_effects, [effect](const Engine::Ref<BaseGameEffect>& kept) { return kept == effect; });
}

}  // namespace Game::Model
