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
    const glm::quat rotation = transform.LocalRotation();
    const bool turned = rotation.w != 1.0f || rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f;
    if (turned || transform.Parent() != nullptr) {
        return false;
    }
    shape.PlaceUnturnedSphere(transform.LocalPosition(), transform.LocalScale(), _center, _radius);
    return true;
}

}  // namespace Engine
