#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

#include "engine/Platform/Rect.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

namespace Engine {

// The transform of a UI element: a rectangle placed relative to its parent's rectangle.
//
// The anchors (AnchorMin, AnchorMax, normalised in the parent's rectangle) mark the part of the parent
// the element follows: equal anchors pin it to one point, different anchors stretch it with the
// parent. SizeDelta is the size the element adds to the span between its anchors (its plain size when
// the anchors are equal). The pivot (normalised in the element's own rectangle) is the point the
// element is placed, scaled and rotated by. AnchoredPosition is the pivot's offset from the anchor
// reference point (the anchors' point that the pivot interpolates between).
//
// The local position of the Transform and the anchored position describe the same placement: setting
// either moves the other, so a tween of the local position and one of the anchored position agree.
// When the parent's rectangle changes (the parent resized, its pivot moved, the screen turned), the
// children keep their anchored positions, sizes and anchors, and move or stretch with it.
//
// A parent that is not a RectTransform (or no parent) offers a rectangle of size zero at its origin:
// anchors then make no difference and the anchored position is the local position. The screen-overlay
// canvas sizes its own rectangle to the screen, so everything below it anchors to the screen.
class RectTransform final : public Transform {
  public:
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    std::string_view TypeName() const override { return "RectTransform"; }
    // The Transform's fields, then "anchorMin", "anchorMax", "pivot", "sizeDelta" and
    // "anchoredPosition". A template may give the anchored position instead of "position"; copies
    // carry it, so a copy placed under another parent keeps its layout.
    void Fields(FieldVisitor& visitor) override;

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 anchor);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 pivot);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 size);
    // The lower-left corner's offset from the lower-left anchor, and the upper-right corner's offset
    // from the upper-right anchor. Setting one moves that corner only.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 offset);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 offset);
    // Makes the size along one axis `size`, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space, relative to the pivot: (-pivot × size, size).
    Engine::Rect Rect() const;
    // The corners in local and in world space: bottom-left, top-left, top-right, bottom-right. For
    // an element of a screen-overlay canvas, world space is screen pixels.
    std::array<glm::vec3, 4> LocalCorners() const;
    std::array<glm::vec3, 4> WorldCorners() const;
    // The rectangle the anchors refer to, in the parent's local space.
    Engine::Rect ParentRect() const;

    // Where a screen point (pixels, origin bottom-left) falls in this rectangle's local space, for an
    // element of a screen-overlay canvas; nothing when the rectangle is turned edge-on to the screen.
    std::optional<glm::vec2> ScreenPointToLocalPoint(glm::vec2 screenPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

  private:
    glm::vec2 ReferencePoint(const Engine::Rect& parentRect) const;
    Engine::Rect RectIn(const Engine::Rect& parentRect) const;
    void SetLocalXY(glm::vec2 position);
    // Runs a change of this rectangle's layout that keeps (or sets) its anchored position, then lets
    // the children follow if the rectangle moved or resized.
    template <class Change>
    void Edit(Change&& change);
    void PropagateToChildren(const Engine::Rect& before, const Engine::Rect& after);
    void FollowParentRect(const Engine::Rect& parentBefore, const Engine::Rect& parentAfter);

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace Engine
