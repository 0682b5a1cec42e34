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

bool SphereCollider::WorldShapeWithoutMatrix(const Transform& transform, ColliderShape& shape) const {
    if (transform.Parent() != nullptr || transform.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        return false;
    }
    shape =
        ColliderShape::UnturnedSphere(transform.LocalPosition(), transform.LocalScale(), _center, _radius);
    return true;
}

}  // namespace Engine
