#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Platform/Screen.h"
#include "engine/Scene/Component.h"

namespace Engine {

class RectTransform;

// The root of a UI: everything below it is laid out in its rectangle and drawn with it.
//
// A screen-overlay canvas covers the screen. It is scaled from the reference resolution (the game's
// portrait phone screen) so that the UI keeps its proportions on every screen: its rectangle is the
// screen in canvas units, and its scale turns canvas units into pixels, so world space below it is
// screen pixels (origin bottom-left). How the scale is chosen:
// - Expand (the default): the largest scale at which the whole reference area still fits on the
//   screen, min(width / referenceWidth, height / referenceHeight). Nothing laid out inside the
//   reference area is ever cut off; the extra room goes to the longer side.
// - MatchWidthOrHeight: a blend between fitting the width (match 0) and the height (match 1), taken
//   in log space as the common canvas scaler does: 2^lerp(log2(w / refW), log2(h / refH), match),
//   so that halving the width and doubling the height at match 0.5 leaves the scale unchanged.
// The canvas drives its own RectTransform (position, size, pivot, scale); Refresh applies the current
// screen, and runs when the canvas is enabled, once a frame, and before the event system hit-tests.
//
// A world-space canvas is placed in the world by its own RectTransform (the count label over a
// house): it keeps its authored size and scale, and is drawn with the game camera. A canvas starts
// as a screen overlay, so one added in code fits itself to the screen as soon as it wakes: give it
// its mode before it wakes (templates do; so does a ConstructionScope), or lay it out after.
//
// Only root canvases (with no canvas above them) sort: higher sort orders draw in front, and canvases
// of equal order draw in hierarchy order. A canvas below another canvas is part of that canvas.
class Canvas final : public Component {
  public:
    enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, WorldSpace = 1 };
    enum class ScreenMatchMode : int32_t { Expand = 0, MatchWidthOrHeight = 1 };

    Canvas() = default;
    std::string_view TypeName() const override { return "Canvas"; }
    // "_renderMode", "_sortingOrder", "_referenceResolution", "_screenMatchMode",
    // "_matchWidthOrHeight".
    void Fields(FieldVisitor& visitor) override;

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution);
    ScreenMatchMode GetScreenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 fits the width, 1 the height (clamped to 0..1); used by MatchWidthOrHeight.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);

    // Pixels per canvas unit on the current screen; 1 for a world-space canvas.
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units.
    glm::vec2 Size() const;
    RectTransform* GetRectTransform() const;

    // No canvas above this one.
    bool IsRootCanvas() const;
    // This canvas, or the root canvas it belongs to.
    Canvas& RootCanvas() const;

    // Fits a screen-overlay root canvas to the current screen (a world-space or nested canvas keeps
    // its layout).
    void Refresh();

    // Between screen pixels and the canvas's local space (origin at the canvas centre), for a
    // screen-overlay canvas.
    std::optional<glm::vec2> ScreenToCanvasPoint(glm::vec2 screenPoint) const;
    glm::vec2 CanvasToScreenPoint(glm::vec2 canvasPoint) const;

    // The enabled root canvases in drawing order: lowest sort order first, ties in hierarchy order.
    static void SortedRootCanvases(std::vector<Canvas*>& out);
    // The canvas an object is drawn with: the root canvas of the nearest canvas at or above it.
    static Canvas* Of(const GameObject& object);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    static std::vector<Canvas*>& EnabledCanvases();

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    glm::vec2 _referenceResolution{static_cast<float>(Screen::kReferenceWidth),
                                   static_cast<float>(Screen::kReferenceHeight)};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::Expand;
    float _matchWidthOrHeight = 0.5f;
};

}  // namespace Engine
