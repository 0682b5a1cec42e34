#include "engine/Physics/SphereCollider.h"

#include <cstring>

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
    // Exactly the identity, bit for bit: one comparison for the unit that is never turned (a turned
    // one, or one at -0, takes the matrix).
    constexpr glm::quat kUnturned(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat rotation = transform.LocalRotation();
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bit for bit on purpose, see above.
    if (transform.Parent() != nullptr || std::memcmp(&rotation, &kUnturned, sizeof(glm::quat)) != 0) {
        return false;
    }
    shape.PlaceUnturnedSphere(transform.LocalPosition(), transform.LocalScale(), _center, _radius);
    return true;
}

}  // namespace Engine
