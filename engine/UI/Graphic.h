#pragma once

#include <array>
#include <glm/vec3.hpp>

#include "engine/Core/Color.h"
#include "engine/Scene/Component.h"

namespace Engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas: an image or a label. It fills its object's RectTransform, has a colour,
// and, as a raycast target, catches the pointer for the event system (the pointer is caught by the
// front-most target under it, whether or not that object handles pointer events itself; its handlers
// or its ancestors' receive them).
//
// What the renderer reads: WorldCorners (screen pixels on a screen-overlay canvas), DrawColor (the
// colour with the tint of a button and the alpha of the canvas groups above applied), and the
// subclass's own data (the sprite and fill of an image, the laid-out runs of a label). Drawing order
// is hierarchy order within a canvas: parents before children, earlier siblings before later ones.
class Graphic : public Component {
  public:
    // "_color", "_raycastTarget".
    void Fields(FieldVisitor& visitor) override;

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // A colour multiplied into the drawn colour, set by a button to show its state; white by default.
    Engine::Color Tint() const { return _tint; }
    void SetTint(Engine::Color tint) { _tint = tint; }
    // Colour × tint, with the alpha of the canvas groups above multiplied in.
    Engine::Color DrawColor() const;

    // nullptr when the object's transform is not a RectTransform (such a graphic draws nothing).
    RectTransform* GetRectTransform() const;
    // The root canvas this graphic is drawn with, or nullptr outside any canvas.
    Canvas* GetCanvas() const;
    // Bottom-left, top-left, top-right, bottom-right in world space; all zero without a RectTransform.
    std::array<glm::vec3, 4> WorldCorners() const;

  protected:
    Graphic() = default;

  private:
    bool ReceivesFrameCallbacks() const override { return false; }

    Engine::Color _color = Engine::Color::White();
    bool _raycastTarget = true;
    Engine::Color _tint = Engine::Color::White();
};

}  // namespace Engine
