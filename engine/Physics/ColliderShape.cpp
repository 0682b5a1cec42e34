#include "engine/Physics/ColliderShape.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine {
namespace {

float ProjectedRadius(const ColliderShape& box, glm::vec3 axis) {
    return std::abs(glm::dot(box.HalfAxes[0], axis)) + std::abs(glm::dot(box.HalfAxes[1], axis)) +
           std::abs(glm::dot(box.HalfAxes[2], axis));
}

// Whether `axis` separates the two boxes. Axes too short to trust (parallel edges, flat boxes) are
// skipped: they can only ever prove a separation that another axis also proves.
bool Separates(const ColliderShape& a, const ColliderShape& b, glm::vec3 axis, float scaleSquared) {
    const float lengthSquared = glm::dot(axis, axis);
    if (lengthSquared <= 1e-10f * scaleSquared) {
        return false;
    }
    const float distance = std::abs(glm::dot(b.Center - a.Center, axis));
    const float reach = ProjectedRadius(a, axis) + ProjectedRadius(b, axis);
    // A relative tolerance keeps exactly touching boxes touching despite rounding.
    return distance > reach * (1.0f + 1e-5f);
}

float SquaredSize(const ColliderShape& box) {
    return glm::dot(box.HalfAxes[0], box.HalfAxes[0]) + glm::dot(box.HalfAxes[1], box.HalfAxes[1]) +
           glm::dot(box.HalfAxes[2], box.HalfAxes[2]);
}

// Separating-axis test of two parallelepipeds: the face normals and the edges of both (the edges
// stand in for the in-plane normals of flat boxes), and every cross product of an edge of one with an
// edge of the other.
bool BoxesIntersect(const ColliderShape& a, const ColliderShape& b) {
    const float sa = SquaredSize(a);
    const float sb = SquaredSize(b);
    for (const ColliderShape* box : {&a, &b}) {
        const float s = box == &a ? sa : sb;
        for (int i = 0; i < 3; ++i) {
            const glm::vec3& u = box->HalfAxes[static_cast<size_t>((i + 1) % 3)];
            const glm::vec3& w = box->HalfAxes[static_cast<size_t>((i + 2) % 3)];
            if (Separates(a, b, glm::cross(u, w), s * s) ||
                Separates(a, b, box->HalfAxes[static_cast<size_t>(i)], s)) {
                return false;
            }
        }
    }
    for (const glm::vec3& u : a.HalfAxes) {
        for (const glm::vec3& w : b.HalfAxes) {
            if (Separates(a, b, glm::cross(u, w), sa * sb)) {
                return false;
            }
        }
    }
    return true;
}

bool SphereIntersectsBox(glm::vec3 center, float radius, const ColliderShape& box) {
    if (box.AxisAligned) {
        const glm::vec3 gap = center - glm::clamp(center, box.Min, box.Max);
        return glm::dot(gap, gap) <= radius * radius * (1.0f + 1e-5f);
    }
    const glm::vec3 offset = center - box.Center;
    glm::vec3 closest = box.Center;
    for (const glm::vec3& axis : box.HalfAxes) {
        const float lengthSquared = glm::dot(axis, axis);
        if (lengthSquared > 0.0f) {
            closest += axis * std::clamp(glm::dot(offset, axis) / lengthSquared, -1.0f, 1.0f);
        }
    }
    const glm::vec3 gap = center - closest;
    return glm::dot(gap, gap) <= radius * radius * (1.0f + 1e-5f);
}

}  // namespace

ColliderShape ColliderShape::Box(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size) {
    ColliderShape shape;
    shape.ShapeKind = Kind::Box;
    shape.Center = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    const glm::vec3 half = glm::abs(size) * 0.5f;
    glm::vec3 extent(0.0f);
    for (int i = 0; i < 3; ++i) {
        const auto index = static_cast<size_t>(i);
        shape.HalfAxes[index] = glm::vec3(localToWorld[i]) * half[i];
        extent += glm::abs(shape.HalfAxes[index]);
    }
    shape.Min = shape.Center - extent;
    shape.Max = shape.Center + extent;
    // Each half axis along a different world axis (a map's tiles and houses, which are not turned).
    int axes = 0;
    for (const glm::vec3& axis : shape.HalfAxes) {
        const int along = (axis.x != 0.0f ? 1 : 0) | (axis.y != 0.0f ? 2 : 0) | (axis.z != 0.0f ? 4 : 0);
        if (std::popcount(static_cast<unsigned>(along)) > 1) {
            return shape;
        }
        axes |= along;
    }
    shape.AxisAligned = std::popcount(static_cast<unsigned>(axes)) == 3;
    return shape;
}

ColliderShape ColliderShape::Sphere(const glm::mat4& localToWorld, glm::vec3 center, float radius) {
    ColliderShape shape;
    shape.ShapeKind = Kind::Sphere;
    const glm::vec3 x(localToWorld[0]);
    const glm::vec3 y(localToWorld[1]);
    const glm::vec3 z(localToWorld[2]);
    shape.Center = glm::vec3(localToWorld[3]) + x * center.x + y * center.y + z * center.z;
    // One square root, of the largest squared axis length.
    const float scaleSquared = std::max(std::max(glm::dot(x, x), glm::dot(y, y)), glm::dot(z, z));
    shape.Radius = std::abs(radius) * std::sqrt(scaleSquared);
    shape.Min = shape.Center - glm::vec3(shape.Radius);
    shape.Max = shape.Center + glm::vec3(shape.Radius);
    return shape;
}

bool ColliderShape::BoundsOverlap(const ColliderShape& other) const {
    return Min.x <= other.Max.x && other.Min.x <= Max.x && Min.y <= other.Max.y && other.Min.y <= Max.y &&
           Min.z <= other.Max.z && other.Min.z <= Max.z;
}

bool ColliderShape::Intersects(const ColliderShape& other) const {
    return BoundsOverlap(other) && IntersectsWithinBounds(other);
}

bool ColliderShape::IntersectsWithinBounds(const ColliderShape& other) const {
    if (other.ShapeKind == Kind::Sphere) {
        return IntersectsSphereWithinBounds(other.Center, other.Radius);
    }
    if (ShapeKind == Kind::Box) {
        return BoxesIntersect(*this, other);
    }
    return SphereIntersectsBox(Center, Radius, other);
}

bool ColliderShape::IntersectsSphereWithinBounds(glm::vec3 center, float radius) const {
    return ShapeKind == Kind::Sphere ? SpheresTouch(Center, Radius, center, radius)
                                     : SphereIntersectsBox(center, radius, *this);
}

}  // namespace Engine
