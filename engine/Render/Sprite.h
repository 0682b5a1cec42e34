#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>

#include "engine/Core/Ref.h"
#include "engine/Platform/Rect.h"
#include "engine/Render/Texture.h"
#include "engine/Resources/Asset.h"

namespace Engine {

// A picture to draw: a rectangle of a texture (in pixels), its pivot, its pixels per unit and an
// optional 9-slice border. A sprite either refers to a texture that lives elsewhere (a slice of an
// atlas) or owns its texture (a picture loaded on its own).
class Sprite final : public Asset {
  public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    // A sprite over `rect` of `texture`. `pivot` is normalised in the rectangle (0.5, 0.5 the
    // centre); `border` is the 9-slice border in pixels (left, bottom, right, top), zero for none.
    // nullptr, with one logged error, when the rectangle is empty or leaves the texture, or the
    // pixels per unit are not positive. A border wider than the rectangle is clamped to it.
    static std::unique_ptr<Sprite> Create(Texture& texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit,
                                          glm::vec4 border = glm::vec4(0.0f));
    // A sprite that owns its texture and shows all of it.
    static std::unique_ptr<Sprite> Create(std::unique_ptr<Texture> texture, glm::vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit,
                                          glm::vec4 border = glm::vec4(0.0f));

    std::string_view TypeName() const override { return "Sprite"; }

    // nullptr once a texture that the sprite does not own is gone.
    Texture* GetTexture() const { return _texture.Get(); }
    // The rectangle of the texture, in pixels.
    const Rect& TextureRect() const { return _rect; }
    // The same rectangle in normalised texture coordinates (0..1), for drawing.
    Rect UvRect() const;
    glm::vec2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Left, bottom, right, top in pixels.
    glm::vec4 Border() const { return _border; }
    bool HasBorder() const { return _border != glm::vec4(0.0f); }
    void SetBorder(glm::vec4 border);

  private:
    Sprite() = default;
    bool Setup(Texture& texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border);

    std::unique_ptr<Texture> _ownedTexture;
    Ref<Texture> _texture;
    Rect _rect;
    glm::vec2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = kDefaultPixelsPerUnit;
    glm::vec4 _border{0.0f};
};

}  // namespace Engine
