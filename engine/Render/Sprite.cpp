/*
 * Builds sprites over a texture rectangle and keeps rectangle and border consistent. Both Create
 * overloads make a blank sprite and pass it through Setup, which checks the input before storing
 * it; a refused sprite is destroyed and nullptr returned. Drawing code then gets normalised
 * coordinates from UvRect.
 */
#include "engine/Render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/Core/Log.h"

namespace Engine {

std::unique_ptr<Sprite> Sprite::Create(Texture& texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit,
                                       glm::vec4 border) {
    auto sprite = std::unique_ptr<Sprite>(new Sprite());
    if (!sprite->Setup(texture, rect, pivot, pixelsPerUnit, border)) {
        return nullptr;
    }
    return sprite;
}

std::unique_ptr<Sprite> Sprite::Create(std::unique_ptr<Texture> texture, glm::vec2 pivot, float pixelsPerUnit,
                                       glm::vec4 border) {
    if (texture == nullptr) {
        Log::Error("A sprite cannot be made without a texture");
        return nullptr;
    }
    auto sprite = std::unique_ptr<Sprite>(new Sprite());
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    if (!sprite->Setup(*texture, whole, pivot, pixelsPerUnit, border)) {
        return nullptr;
    }
    // Taken over after Setup has succeeded. Moving the unique_ptr does not move the texture
    // itself, so the reference stored by Setup stays valid. On failure the texture is destroyed
    // along with the argument.
    sprite->_ownedTexture = std::move(texture);
    return sprite;
}

bool Sprite::Setup(Texture& texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit, glm::vec4 border) {
    const float width = static_cast<float>(texture.Width());
    const float height = static_cast<float>(texture.Height());
    // Phrased as a negated whole so that a NaN in any field fails as well. A rectangle may touch
    // the texture's edges exactly.
    if (!(rect.Width > 0.0f && rect.Height > 0.0f && rect.X >= 0.0f && rect.Y >= 0.0f &&
          rect.X + rect.Width <= width && rect.Y + rect.Height <= height)) {
        Log::Error(
            "A sprite of texture '{}' needs a non-empty rectangle inside its {} x {} pixels; ({}, {}) "
            "sized {} x {} is not",
            texture.Name(), texture.Width(), texture.Height(), rect.X, rect.Y, rect.Width, rect.Height);
        return false;
    }
    // The first test catches zero, negatives and NaN, the second infinity.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit)) {
        Log::Error("A sprite of texture '{}' needs positive pixels per unit, not {}", texture.Name(),
                   pixelsPerUnit);
        return false;
    }
    _texture = &texture;
    _rect = rect;
    _pivot = pivot;
    _pixelsPerUnit = pixelsPerUnit;
    // Must follow the assignment of _rect, against which the border is clamped.
    SetBorder(border);
    return true;
}

Rect Sprite::UvRect() const {
    const Texture* texture = _texture.Get();
    if (texture == nullptr) {
        return {};
    }
    const float width = static_cast<float>(texture->Width());
    const float height = static_cast<float>(texture->Height());
    // In a 256 x 128 texture, the rectangle at (64, 32) sized 128 x 64 becomes (0.25, 0.25) sized
    // 0.5 x 0.5.
    return {_rect.X / width, _rect.Y / height, _rect.Width / width, _rect.Height / height};
}

void Sprite::SetBorder(glm::vec4 border) {
    // Opposite borders together never exceed the rectangle, so the middle of a 9-slice never turns
    // inside out.
    border = glm::max(border, glm::vec4(0.0f));
    // Left and bottom are settled first and right and top get what remains: in a rectangle 100
    // wide, left 70 and right 50 become 70 and 30.
    border.x = std::min(border.x, _rect.Width);
    border.z = std::min(border.z, _rect.Width - border.x);
    border.y = std::min(border.y, _rect.Height);
    border.w = std::min(border.w, _rect.Height - border.y);
    _border = border;
}

}  // namespace Engine
