/*
 * Tells the physics world when a collider arrives, leaves or changes, and caches its world volume
 * for the step. Enabling registers it and disabling unregisters it; volume edits and body changes
 * mark the cached shape stale, and StepShape rebuilds it on the next request.
 */
#include "engine/Physics/Collider.h"

#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

Collider::~Collider() {
    // Unregister resets the slot to -1, so a collider already disabled is not unregistered twice.
    if (_slot >= 0) {
        Physics::Unregister(*this);
    }
}

void Collider::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor("_isTrigger", _isTrigger);
    if (visitor.IsReading()) {
        VolumeChanged();
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger != _isTrigger) {
        _isTrigger = isTrigger;
        Physics::ColliderChanged(*this);
    }
}

void Collider::VolumeChanged() {
    _stepShapeStale = true;
    Physics::ColliderChanged(*this);
}

void Collider::RefreshBody() {
    const bool hasBody = AttachedRigidbody() != nullptr;
    if (hasBody != _hasBody) {
        _hasBody = hasBody;
        // A mover's volume is kept by the physics step, not here: this one is of some earlier place.
        _stepShapeStale = true;
        Physics::BodyChanged(*this);
    }
}

const ColliderShape& Collider::StepShape() {
    const std::uint64_t version = _transform->WorldVersion();
    // Transform moves do not set the stale flag; only the version reveals them.
    if (_stepShapeStale || version != _stepShapeVersion) {
        _stepShape = WorldShape();
        _stepShapeVersion = version;
        _stepShapeStale = false;
    }
    return _stepShape;
}

int Collider::Layer() const {
    return GetGameObject().Layer();
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const auto& component : GetGameObject().Components()) {
        if (auto* body = dynamic_cast<Rigidbody*>(component.get());
            body != nullptr && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    // Must precede Register, which files the collider as mover or static by `_hasBody`. The
    // transform must be set too, as static registration starts watching it.
    RefreshBody();
    _transform = &GetTransform();
    Physics::Register(*this);
}

void Collider::OnDisable() {
    Physics::Unregister(*this);
}

}  // namespace Engine
