#pragma once

#include <glm/vec3.hpp>

#include "engine/Physics/Collider.h"

namespace Engine {

// A box: `Size` (full edge lengths) around `Center`, in the local space of the object, so the
// transform's scale stretches it and its rotation turns it. Negative sizes count as positive.
class BoxCollider final : public Collider {
  public:
    BoxCollider() = default;
    std::string_view TypeName() const override { return "BoxCollider"; }
    // The collider's fields, then "_center", "_size".
    void Fields(FieldVisitor& visitor) override;

    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) {
        _center = center;
        VolumeChanged();
    }
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size) {
        _size = size;
        VolumeChanged();
    }

    ColliderShape WorldShape() const override;

  private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};  // local units: a unit cube around the object's origin
};

}  // namespace Engine
