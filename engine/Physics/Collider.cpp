#include "engine/Physics/Collider.h"

#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

Collider::~Collider() {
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
        Physics::BodyChanged(*this);
    }
}

const ColliderShape& Collider::StepShape() {
    // A walking unit moves every frame: its volume is made straight from its position instead of
    // from a world matrix built only for that.
    if (WorldShapeWithoutMatrix(*_transform, _stepShape)) {
        _stepShapeFinite = _stepShape.IsFinite();
        _stepShapeStale = true;  // not the volume of a world version
        return _stepShape;
    }
    const std::uint64_t version = _transform->WorldVersion();
    if (_stepShapeStale || version != _stepShapeVersion) {
        _stepShape = WorldShape();
        _stepShapeFinite = _stepShape.IsFinite();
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
    RefreshBody();
    _transform = &GetTransform();
    Physics::Register(*this);
}

void Collider::OnDisable() {
    Physics::Unregister(*this);
}

}  // namespace Engine
