#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Core/Ref.h"
#include "engine/Platform/Rect.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/Graphic.h"

namespace Engine {

class Texture;

// A sprite drawn in its rectangle, tinted by its colour (a plain coloured rectangle without a sprite).
//
// Type says how the sprite covers the rectangle: stretched over it (Simple), as a 9-slice with the
// sprite's border kept at its size (Sliced), or only partly, by FillAmount (Filled). A filled image
// shows the part of the sprite given by the fill method:
// - Horizontal: from the left edge (origin 0) or the right edge (origin 1);
// - Vertical: from the bottom edge (origin 0) or the top edge (origin 1);
// - Radial360: a sector swept around the centre, starting at the bottom (origin 0), right (1), top (2)
//   or left (3), clockwise or not. The progress circles are these.
class Image final : public Graphic {
  public:
    enum class Type : int32_t { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    std::string_view TypeName() const override { return "Image"; }
    // The graphic's fields, then "_sprite", "_type", "_preserveAspect", "_fillMethod",
    // "_fillAmount", "_fillOrigin", "_fillClockwise".
    void Fields(FieldVisitor& visitor) override;

    // nullptr when none is set or it is gone.
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    // The sprite's texture, or nullptr.
    Texture* MainTexture() const;

    Type GetType() const { return _type; }
    void SetType(Type type);
    // Keep the sprite's proportions inside the rectangle (see DrawingRect).
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    // 0 (nothing shown) to 1 (all of it); clamped.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    // The edge or side the fill starts from, as listed above; out-of-range origins use 0.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }

    // The local rectangle the sprite is drawn in: the whole rectangle, or, when the aspect is kept,
    // the largest part of it with the sprite's proportions, placed by the pivot.
    Rect DrawingRect() const;

  private:
    Ref<Sprite> _sprite;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
};

}  // namespace Engine
