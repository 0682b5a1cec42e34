#include "engine/Physics/SphereCollider.h"

#include "engine/Scene/Transform.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

void SphereCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor("_center", _center);
    visitor("_radius", _radius);
    VolumeChanged();
}

ColliderShape SphereCollider::WorldShape() const {
    return ColliderShape::Sphere(GetTransform().LocalToWorldMatrix(), _center, _radius);
}

}  // namespace Engine
