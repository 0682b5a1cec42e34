#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// A collider's volume in world space for one physics step: a box (a centre and three half-axis
// vectors, which carry the rotation and the scale of the transform) or a sphere (a centre and a
// radius), with the axis-aligned bounds the broadphase sorts by.
//
// Overlap tests count touching shapes as overlapping. A box under a rotated parent with non-uniform
// scale is sheared; the box-box test stays exact for it, while the sphere-box test measures from the
// box's own (slanted) axes and may miss a sphere that only grazes such a box.
struct ColliderShape {
    enum class Kind : int32_t { Box = 0, Sphere = 1 };

    Kind ShapeKind = Kind::Sphere;
    glm::vec3 Center{0.0f};
    std::array<glm::vec3, 3> HalfAxes{};  // boxes: from the centre to the middle of each face pair
    float Radius = 0.0f;                  // spheres
    bool AxisAligned = false;             // boxes: not turned, so the bounds are the box itself
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};

    // A box of `size` around `center`, both in the local space of `localToWorld`.
    static ColliderShape Box(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size);
    // A sphere of `radius` around `center` in local space, scaled by the largest axis scale.
    static ColliderShape Sphere(const glm::mat4& localToWorld, glm::vec3 center, float radius);
    // Makes this the sphere of a transform that is only moved and scaled (no rotation, no parent),
    // in place and without the transform's matrix: Sphere's arithmetic less its zero terms, so the
    // very same volume. A walking unit's volume is made so every step.
    void PlaceUnturnedSphere(glm::vec3 position, glm::vec3 scale, glm::vec3 center, float radius) {
        ShapeKind = Kind::Sphere;
        Center = position + scale * center;
        const float scaleSquared =
            std::max(std::max(scale.x * scale.x, scale.y * scale.y), scale.z * scale.z);
        Radius = std::abs(radius) * std::sqrt(scaleSquared);
        Min = Center - glm::vec3(Radius);
        Max = Center + glm::vec3(Radius);
    }

    // Every coordinate of the shape is a finite number (a transform at NaN yields no valid shape).
    bool IsFinite() const {
        return std::isfinite(Min.x) && std::isfinite(Min.y) && std::isfinite(Min.z) && std::isfinite(Max.x) &&
               std::isfinite(Max.y) && std::isfinite(Max.z);
    }
    bool BoundsOverlap(const ColliderShape& other) const;
    bool Intersects(const ColliderShape& other) const;
    // Intersects, for shapes whose bounds are known to overlap.
    bool IntersectsWithinBounds(const ColliderShape& other) const;
    // IntersectsWithinBounds with a sphere given by its centre and radius.
    bool IntersectsSphereWithinBounds(glm::vec3 center, float radius) const;
    // Whether two spheres touch: the sphere-sphere case of Intersects.
    static bool SpheresTouch(glm::vec3 centerA, float radiusA, glm::vec3 centerB, float radiusB) {
        const glm::vec3 gap = centerB - centerA;
        const float reach = radiusA + radiusB;
        return glm::dot(gap, gap) <= reach * reach * (1.0f + 1e-5f);
    }
};

}  // namespace Engine
