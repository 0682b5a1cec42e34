/*
 * Keeps screen overlay canvases fitted to the screen and finds and orders the canvases in a scene.
 * Enabled canvases share one static list, which OnEnable and OnDisable maintain and
 * SortedRootCanvases reads. The outermost enabled canvas sets the scale for all those nested in
 * it. Refresh writes that scale, with a matching size and position, to the root's RectTransform on
 * enabling and in each LateUpdate, so the setters only store their values.
 */
#include "engine/UI/Canvas.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/RectTransform.h"

namespace Engine {
namespace {

const glm::vec2 kDefaultReference{static_cast<float>(Screen::kReferenceWidth),
                                  static_cast<float>(Screen::kReferenceHeight)};

// NaN fails the comparisons, but infinity passes them and needs the isfinite checks. ScaleFactor
// divides by both numbers, so neither may be zero.
bool ValidResolution(glm::vec2 resolution) {
    return resolution.x > 0.0f && resolution.y > 0.0f && std::isfinite(resolution.x) &&
           std::isfinite(resolution.y);
}

int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* at = transform.Parent(); at != nullptr; at = at->Parent()) {
        ++depth;
    }
    return depth;
}

// Whether `a` comes before `b` in a depth-first walk of the scene.
bool HierarchyBefore(const Transform& a, const Transform& b) {
    const Transform* left = &a;
    const Transform* right = &b;
    int leftDepth = Depth(a);
    int rightDepth = Depth(b);
    // The deeper side climbs until both are at the same depth. With depths 4 and 2, the first
    // climbs two parents and the second stays.
    while (leftDepth > rightDepth) {
        left = left->Parent();
        --leftDepth;
    }
    while (rightDepth > leftDepth) {
        right = right->Parent();
        --rightDepth;
    }
    // Meeting here means that one is an ancestor of the other or that both are the same transform.
    // In the latter case the depths are equal and the result is false, as std::sort requires of
    // its comparison.
    if (left == right) {
        return Depth(a) < Depth(b);  // an ancestor comes before what is below it
    }
    // Both climb together until they are siblings, whose indices give the order. Two transforms in
    // separate trees stop at their roots, where both parents are null.
    while (left->Parent() != right->Parent()) {
        left = left->Parent();
        right = right->Parent();
    }
    return left->GetSiblingIndex() < right->GetSiblingIndex();
}

}  // namespace

// The list is built on first use, so it exists whenever the first canvas is enabled.
std::vector<Canvas*>& Canvas::EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Canvas::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor("_renderMode", _renderMode);
    visitor("_sortingOrder", _sortingOrder);
    visitor("_referenceResolution", _referenceResolution);
    visitor("_screenMatchMode", _screenMatchMode);
    visitor("_matchWidthOrHeight", _matchWidthOrHeight);
    // Reading puts raw data straight into the fields. Passing each through its setter replaces
    // unknown modes and unusable numbers with the fallbacks. The sorting order has no such check,
    // as any value can be compared.
    if (visitor.IsReading()) {
        SetRenderMode(_renderMode);
        SetReferenceResolution(_referenceResolution);
        SetScreenMatchMode(_screenMatchMode);
        SetMatchWidthOrHeight(_matchWidthOrHeight);
    }
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode != RenderMode::ScreenSpaceOverlay && mode != RenderMode::WorldSpace) {
        Log::Write(LogLevel::Error,
                   fmt::format("Canvas render mode {} is unknown; the canvas is a screen overlay",
                               static_cast<int>(mode)),
                   &GetGameObject());
        mode = RenderMode::ScreenSpaceOverlay;
    }
    _renderMode = mode;
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    if (!ValidResolution(resolution)) {
        Log::Write(LogLevel::Error,
                   fmt::format("Canvas reference resolution {} x {} is not a screen size; {} x {} is used",
                               resolution.x, resolution.y, kDefaultReference.x, kDefaultReference.y),
                   &GetGameObject());
        resolution = kDefaultReference;
    }
    _referenceResolution = resolution;
}

void Canvas::SetScreenMatchMode(ScreenMatchMode mode) {
    if (mode != ScreenMatchMode::Expand && mode != ScreenMatchMode::MatchWidthOrHeight) {
        Log::Write(
            LogLevel::Error,
            fmt::format("Canvas screen match mode {} is unknown; Expand is used", static_cast<int>(mode)),
            &GetGameObject());
        mode = ScreenMatchMode::Expand;
    }
    _screenMatchMode = mode;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    // The finite test comes first because clamp would let NaN through, and it would then spread
    // into the scale.
    _matchWidthOrHeight = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
}

// The settings are read from the root, so a nested canvas reports the root's scale and its own
// settings have no effect here.
float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (root._renderMode == RenderMode::WorldSpace) {
        return 1.0f;
    }
    const float widthRatio = static_cast<float>(Screen::Width()) / root._referenceResolution.x;
    const float heightRatio = static_cast<float>(Screen::Height()) / root._referenceResolution.y;
    if (root._screenMatchMode == ScreenMatchMode::Expand) {
        // The smaller ratio keeps the whole reference area on screen. A 1600 x 1200 screen with an
        // 800 x 800 reference has ratios 2 and 1.5; the scale is 1.5 and the canvas is about 1067
        // x 800 units.
        return std::min(widthRatio, heightRatio);
    }
    const float logWidth = std::log2(widthRatio);
    const float logHeight = std::log2(heightRatio);
    // Blending the logarithms treats doubling and halving as equal and opposite. Ratios 2 and 0.5
    // with a match of 0.5 give logs 1 and -1, so the scale is 1, where a plain average would give
    // 1.25. A match of 0 follows the width alone, 1 the height.
    return std::exp2(logWidth + (logHeight - logWidth) * root._matchWidthOrHeight);
}

RectTransform* Canvas::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

glm::vec2 Canvas::Size() const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr ? rect->Rect().Size() : glm::vec2(0.0f);
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* at = GetTransform().Parent(); at != nullptr; at = at->Parent()) {
        // A canvas above that is switched off does not count, so the one below it can act as a
        // root.
        if (const Canvas* above = at->GetGameObject().GetComponent<Canvas>();
            above != nullptr && above->Enabled()) {
            return false;
        }
    }
    return true;
}

Canvas& Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* at = GetTransform().Parent(); at != nullptr; at = at->Parent()) {
        if (Canvas* above = at->GetGameObject().GetComponent<Canvas>();
            above != nullptr && above->Enabled()) {
            // The walk goes on after a match, so the last one found is the outermost. With no
            // enabled canvas above, the result is this canvas itself.
            root = above;
        }
    }
    return *root;
}

void Canvas::Refresh() {
    RectTransform* rect = GetRectTransform();
    // World space and nested canvases keep the layout they were given.
    if (rect == nullptr || _renderMode != RenderMode::ScreenSpaceOverlay || !IsRootCanvas()) {
        return;
    }
    const float scale = ScaleFactor();
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // Compared first: setting a transform marks everything below it for a new world matrix.
    if (rect->LocalScale() != glm::vec3(scale, scale, 1.0f)) {
        rect->SetLocalScale({scale, scale, 1.0f});
    }
    if (rect->LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        rect->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (rect->Pivot() != glm::vec2(0.5f)) {
        rect->SetPivot(glm::vec2(0.5f));
    }
    // Size times scale gives the screen in pixels again: at a scale of 1.5, a 1600 x 1200 screen
    // needs a size of about 1067 x 800.
    if (rect->SizeDelta() != screen / scale) {
        rect->SetSizeDelta(screen / scale);
    }
    // With the pivot in the middle, placing it at half the screen puts the rectangle's corner at
    // the parent's origin. The anchored position has no depth, so z is checked separately.
    if (rect->AnchoredPosition() != screen * 0.5f || rect->LocalPosition().z != 0.0f) {
        rect->SetLocalPosition({screen * 0.5f, 0.0f});
    }
}

std::optional<glm::vec2> Canvas::ScreenToCanvasPoint(glm::vec2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) {
        return std::nullopt;
    }
    return rect->ScreenPointToLocalPoint(screenPoint);
}

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 canvasPoint) const {
    // The x and y of the world point are taken as screen pixels, which relies on the placement
    // that Refresh gives an overlay root.
    return glm::vec2(GetTransform().TransformPoint(glm::vec3(canvasPoint, 0.0f)));
}

void Canvas::SortedRootCanvases(std::vector<Canvas*>& out) {
    // The caller's vector is emptied but keeps its capacity, so passing the same one each frame
    // avoids new allocations.
    out.clear();
    for (Canvas* canvas : EnabledCanvases()) {
        if (canvas->IsRootCanvas()) {
            out.push_back(canvas);
        }
    }
    // Hierarchy order makes the order total, so a plain sort (which allocates nothing) is stable enough.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Lower sorting orders come first, and hierarchy order only breaks ties.
        if (a->_sortingOrder != b->_sortingOrder) {
            return a->_sortingOrder < b->_sortingOrder;
        }
        return HierarchyBefore(a->GetTransform(), b->GetTransform());
    });
}

Canvas* Canvas::Of(const GameObject& object) {
    // The search starts at the object itself and skips canvases that are inactive or disabled. The
    // nearest usable one then leads to its root, so a nested canvas is never the answer while an
    // enabled one lies above it.
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (Canvas* canvas = at->GetGameObject().GetComponent<Canvas>();
            canvas != nullptr && canvas->IsActiveAndEnabled()) {
            return &canvas->RootCanvas();
        }
    }
    return nullptr;
}

void Canvas::Awake() {
    if (GetRectTransform() == nullptr) {
        Log::Write(LogLevel::Error,
                   "A Canvas needs a RectTransform (create the object with CreateWith<RectTransform>); "
                   "this one lays out and draws nothing",
                   &GetGameObject());
    }
}

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
    // Laying out at once gives the canvas its proper size before its first LateUpdate.
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

void Canvas::LateUpdate() {
    Refresh();
}

}  // namespace Engine
