/*
 * Exposes a house look's authored fields to the visitor and, while turning is on and a hub is set,
 * turns that hub a little further on each update.
 */
#include "game/View/HouseLook.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Time.h"
#include "engine/Scene/Transform.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Game::View {

void HouseLook::Fields(Engine::FieldVisitor& visitor) {
    visitor("_houseType", _houseType);
    visitor("_source", _source);
    visitor("_labelHeight", _labelHeight);
    visitor("_parts", _parts);
    visitor("_ceiling", _ceiling);
    visitor("_buildings", _buildings);
    visitor("_windows", _windows);
    visitor("_sails", _sails);
    visitor("_sailTurnSpeed", _sailTurnSpeed);
}

void HouseLook::Update() {
    Engine::Transform* sails = _sails.Get();
    if (!_turning || sails == nullptr) {
        return;
    }
    // Played time, so the sails rest with the game paused and hurry when it runs faster.
    const float degrees = _sailTurnSpeed * Engine::Time::DeltaTime();
    // The new turn is multiplied on the right, so it goes about the hub's own z axis however the
    // hub is tilted. Normalizing keeps rounding errors from building up. At 90 degrees per second,
    // a 0.02 second frame adds 1.8 degrees.
    sails->SetLocalRotation(glm::normalize(
        sails->LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f))));
}

}  // namespace Game::View
