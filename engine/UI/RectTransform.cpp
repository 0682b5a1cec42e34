/*
 * Works out a UI rectangle from the parent's rectangle, the anchors, the pivot and the size delta,
 * and keeps the local position in step with them. No anchored position is stored: it is the local
 * position minus a reference point found in the parent's rectangle. Setters go through Edit, which
 * takes the anchored position with the old layout, applies the change and writes the local
 * position back. If the rectangle then differs, PropagateToChildren and FollowParentRect repeat
 * this down the tree, passing the old and the new parent rectangle along.
 */
#include "engine/UI/RectTransform.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/vec4.hpp>
#include <limits>

#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

void RectTransform::Fields(FieldVisitor& visitor) {
    const bool reading = visitor.IsReading();
    // Taken before any field is read, since the children need the old rectangle to recover their
    // anchored positions.
    const Engine::Rect before = RectIn(ParentRect());
    Transform::Fields(visitor);
    visitor("anchorMin", _anchorMin);
    visitor("anchorMax", _anchorMax);
    visitor("pivot", _pivot);
    visitor("sizeDelta", _sizeDelta);
    // NaN marks an anchored position that the data did not give; the position read by the
    // Transform's fields then stands.
    glm::vec2 anchored = reading ? glm::vec2(std::numeric_limits<float>::quiet_NaN()) : AnchoredPosition();
    visitor("anchoredPosition", anchored);
    if (!reading) {
        return;
    }
    if (!std::isnan(anchored.x) && !std::isnan(anchored.y)) {
        // Must follow the reading of anchors and pivot, because the reference point depends on
        // them.
        SetLocalXY(ReferencePoint(ParentRect()) + anchored);
    }
    PropagateToChildren(before, RectIn(ParentRect()));
}

// With a parent from x = -100, 200 wide, anchors 0 and 1 and pivot 0.25, the reference x is -100 +
// 200 × 0.25 = -50.
glm::vec2 RectTransform::ReferencePoint(const Engine::Rect& parentRect) const {
    return parentRect.Min() + parentRect.Size() * glm::mix(_anchorMin, _anchorMax, _pivot);
}

// With a parent 200 wide, anchors 0.25 and 0.75, size delta 20 and pivot 0.5, the width is 200 ×
// 0.5 + 20 = 120 and the left edge is at -60.
Engine::Rect RectTransform::RectIn(const Engine::Rect& parentRect) const {
    const glm::vec2 size = parentRect.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// Recursive through Rect(): each call walks up the chain of RectTransform parents, as no rectangle
// is cached.
Engine::Rect RectTransform::ParentRect() const {
    if (const auto* parent = dynamic_cast<const RectTransform*>(Parent())) {
        return parent->Rect();
    }
    return {};
}

Engine::Rect RectTransform::Rect() const {
    return RectIn(ParentRect());
}

void RectTransform::SetLocalXY(glm::vec2 position) {
    const glm::vec3 local = LocalPosition();
    if (local.x != position.x || local.y != position.y) {
        SetLocalPosition({position.x, position.y, local.z});
    }
}

glm::vec2 RectTransform::AnchoredPosition() const {
    return glm::vec2(LocalPosition()) - ReferencePoint(ParentRect());
}

template <class Change>
void RectTransform::Edit(Change&& change) {
    // One parent rectangle serves both halves of the edit, since a change to this element leaves
    // its parent's rectangle alone.
    const Engine::Rect parent = ParentRect();
    glm::vec2 anchored = glm::vec2(LocalPosition()) - ReferencePoint(parent);
    const Engine::Rect before = RectIn(parent);
    // The change may alter the layout fields, the anchored position or both; the reference point
    // below is then taken from the new fields.
    change(anchored);
    SetLocalXY(ReferencePoint(parent) + anchored);
    PropagateToChildren(before, RectIn(parent));
}

void RectTransform::PropagateToChildren(const Engine::Rect& before, const Engine::Rect& after) {
    // Rectangles are relative to the pivot, so a plain move leaves them equal and the walk ends
    // here; the children move through the hierarchy.
    if (before == after) {
        return;
    }
    for (int i = 0; i < ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(&GetChild(i))) {
            child->FollowParentRect(before, after);
        }
    }
}

// The parent has already changed when this runs, so ParentRect() would give the new rectangle; the
// old one has to be passed in to recover the anchored position.
void RectTransform::FollowParentRect(const Engine::Rect& parentBefore, const Engine::Rect& parentAfter) {
    const glm::vec2 anchored = glm::vec2(LocalPosition()) - ReferencePoint(parentBefore);
    const Engine::Rect before = RectIn(parentBefore);
    SetLocalXY(ReferencePoint(parentAfter) + anchored);
    PropagateToChildren(before, RectIn(parentAfter));
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    Edit([&](glm::vec2&) { _anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    Edit([&](glm::vec2&) { _anchorMax = anchor; });
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    Edit([&](glm::vec2&) { _pivot = pivot; });
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Edit([&](glm::vec2& anchored) { anchored = position; });
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
    Edit([&](glm::vec2&) { _sizeDelta = size; });
}

glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - _sizeDelta * _pivot;
}

// With size 100, pivot 0.5 and anchored position 0, the lower offset is -50. Setting -30 gives
// shift 20, size 80 and anchored position 10, so the upper offset stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
    Edit([&](glm::vec2& anchored) {
        const glm::vec2 shift = offset - (anchored - _sizeDelta * _pivot);
        _sizeDelta -= shift;
        anchored += shift * (glm::vec2(1.0f) - _pivot);
    });
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

// Mirror of SetOffsetMin: the size grows by the shift, and the anchored position moves by the
// pivot's share of it, which holds the lower-left corner still.
void RectTransform::SetOffsetMax(glm::vec2 offset) {
    Edit([&](glm::vec2& anchored) {
        const glm::vec2 shift = offset - (anchored + _sizeDelta * (glm::vec2(1.0f) - _pivot));
        _sizeDelta += shift;
        anchored += shift * _pivot;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = i == 0 ? ParentRect().Width : ParentRect().Height;
    // The anchors' span already supplies part of the size: for 150 in a parent 200 wide with
    // anchors 0 and 1, the delta becomes -50.
    Edit([&](glm::vec2&) { _sizeDelta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]); });
}

std::array<glm::vec3, 4> RectTransform::LocalCorners() const {
    const Engine::Rect rect = Rect();
    return {glm::vec3(rect.X, rect.Y, 0.0f), glm::vec3(rect.X, rect.Y + rect.Height, 0.0f),
            glm::vec3(rect.X + rect.Width, rect.Y + rect.Height, 0.0f),
            glm::vec3(rect.X + rect.Width, rect.Y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    std::array<glm::vec3, 4> corners = LocalCorners();
    for (glm::vec3& corner : corners) {
        corner = TransformPoint(corner);
    }
    return corners;
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint) const {
    // The screen point is a line along the view axis; find where it crosses the rectangle's plane.
    const glm::mat4 toLocal = WorldToLocalMatrix();
    // The w of 1 lets translation act on the point; the direction below has w = 0, so only
    // rotation and scale act on it.
    const glm::vec4 origin = toLocal * glm::vec4(screenPoint, 0.0f, 1.0f);
    const glm::vec4 along = toLocal * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    // A line almost parallel to the plane has no usable crossing, and the division below would
    // blow up.
    if (std::abs(along.z) < 1e-6f) {
        return std::nullopt;
    }
    // Solves origin.z + t × along.z = 0, the rectangle's plane being z = 0 in local space.
    const float t = -origin.z / along.z;
    return glm::vec2(origin.x + t * along.x, origin.y + t * along.y);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    const std::optional<glm::vec2> local = ScreenPointToLocalPoint(screenPoint);
    return local.has_value() && Rect().Contains(*local);
}

}  // namespace Engine
