#pragma once

#include <glm/vec3.hpp>

#include "engine/Physics/Collider.h"

namespace Engine {

// A sphere of `Radius` around `Center`, in the local space of the object. It stays round under
// non-uniform scale: the radius is scaled by the largest of the three world axis scales.
class SphereCollider final : public Collider {
  public:
    SphereCollider() = default;
    std::string_view TypeName() const override { return "SphereCollider"; }
    // The collider's fields, then "_center", "_radius".
    void Fields(FieldVisitor& visitor) override;

    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) {
        _center = center;
        VolumeChanged();
    }
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        VolumeChanged();
    }

    ColliderShape WorldShape() const override;

  protected:
    bool WorldShapeWithoutMatrix(const Transform& transform, ColliderShape& shape) const override;

  private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;  // local units: the sphere inside a unit cube
};

}  // namespace Engine
