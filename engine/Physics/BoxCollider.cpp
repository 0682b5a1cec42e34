/*
 * Supplies the box's serialized fields and builds its world-space shape from the transform.
 */
#include "engine/Physics/BoxCollider.h"

#include "engine/Scene/Transform.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

void BoxCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    visitor("_center", _center);
    visitor("_size", _size);
    // The visitor may write the fields without the setters, so the cached step shape is marked
    // stale.
    VolumeChanged();
}

ColliderShape BoxCollider::WorldShape() const {
    return ColliderShape::Box(GetTransform().LocalToWorldMatrix(), _center, _size);
}

}  // namespace Engine
