/*
 * Plays and stops a particle system and counts down the time until the effect may be reused. The
 * Play methods here do not start that countdown: a derived effect calls RestartTimer itself, and
 * UpdateMe then sets Able when the time is up.
 */
#include "game/Model/Vfx/BaseGameEffect.h"

#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/RectTransform.h"

namespace Game::Model::Vfx {

void BaseGameEffect::Fields(Engine::FieldVisitor& visitor) {
    BaseBehaviour::Fields(visitor);
    visitor("_type", _type);
    visitor("_vfx", _vfx);
}

void BaseGameEffect::Play() {
    if (Engine::ParticleSystem* vfx = _vfx.Get()) {
        vfx->Play();
    }
}

void BaseGameEffect::Play(glm::vec3 pos) {
    if (Engine::ParticleSystem* vfx = _vfx.Get()) {
        // The move comes before the play so that the particles start at the new place.
        transform().SetPosition(pos);
        vfx->Play();
    }
}

void BaseGameEffect::Play(glm::vec2 pos) {
    if (Engine::ParticleSystem* vfx = _vfx.Get()) {
        // An effect whose transform is not a UI rectangle still plays, but where it already is.
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform())) {
            rect->SetAnchoredPosition(pos);
        }
        vfx->Play();
    }
}

void BaseGameEffect::Hide() {
    if (Engine::ParticleSystem* vfx = _vfx.Get()) {
        vfx->Stop();
    }
}

void BaseGameEffect::SetOwner(Engine::Transform* owner,
                              const std::shared_ptr<Korvel::Model::BaseModel>& model) {
    _ownerTransform = owner;
    _ownerModel = model;
}

// The seconds must be above zero, since UpdateMe ignores an empty countdown and Able would stay
// false. Calling this during a run starts the full time again.
void BaseGameEffect::RestartTimer(float seconds) {
    Able = false;
    _secondsLeft = seconds;
}

void BaseGameEffect::UpdateMe(float deltaTime) {
    // A plain countdown: an effect plays at every unit that leaves the map, so its run must not
    // cost an allocation.
    if (!Able && _secondsLeft > 0.0f) {
        _secondsLeft -= deltaTime;
        // A run of 1 second at 0.25 per frame becomes Able on the fourth update.
        Able = _secondsLeft <= 0.0f;
    }
    BaseBehaviour::UpdateMe(deltaTime);
}

}  // namespace Game::Model::Vfx
