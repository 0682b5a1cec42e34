/*
 * Keeps an image's settings valid and works out the rectangle its sprite is drawn in. The setters
 * replace bad values with usable ones instead of failing, and loaded data goes through the same
 * setters. Which fill origins are accepted depends on the fill method, so the method has to be set
 * before the origin.
 */
#include "engine/UI/Image.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/RectTransform.h"

namespace Engine {

void Image::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor("_sprite", _sprite);
    visitor("_type", _type);
    visitor("_preserveAspect", _preserveAspect);
    visitor("_fillMethod", _fillMethod);
    visitor("_fillAmount", _fillAmount);
    visitor("_fillOrigin", _fillOrigin);
    visitor("_fillClockwise", _fillClockwise);
    // The visitor writes the members directly, so values just read have not been checked yet.
    if (visitor.IsReading()) {
        SetType(_type);
        SetFillMethod(_fillMethod);
        SetFillAmount(_fillAmount);
        SetFillOrigin(_fillOrigin);
    }
}

Texture* Image::MainTexture() const {
    const Sprite* sprite = _sprite.Get();
    return sprite != nullptr ? sprite->GetTexture() : nullptr;
}

void Image::SetType(Type type) {
    if (type != Type::Simple && type != Type::Sliced && type != Type::Filled) {
        Log::Write(
            LogLevel::Error,
            fmt::format("Image type {} is unknown; the image is drawn as Simple", static_cast<int>(type)),
            &GetGameObject());
        type = Type::Simple;
    }
    _type = type;
}

void Image::SetFillMethod(FillMethod method) {
    if (method != FillMethod::Horizontal && method != FillMethod::Vertical &&
        method != FillMethod::Radial360) {
        Log::Write(
            LogLevel::Error,
            fmt::format("Image fill method {} is unknown; Radial360 is used", static_cast<int>(method)),
            &GetGameObject());
        method = FillMethod::Radial360;
    }
    _fillMethod = method;
    // The new method may allow fewer origins: going from Radial360 with origin 3 to Horizontal
    // resets it to 0.
    SetFillOrigin(_fillOrigin);
}

void Image::SetFillAmount(float amount) {
    // NaN would pass through clamp unchanged; infinities also become 0, not 1.
    _fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::SetFillOrigin(int origin) {
    const int origins = _fillMethod == FillMethod::Radial360 ? 4 : 2;
    _fillOrigin = origin >= 0 && origin < origins ? origin : 0;
}

Rect Image::DrawingRect() const {
    const RectTransform* transform = GetRectTransform();
    if (transform == nullptr) {
        return {};
    }
    Rect rect = transform->Rect();
    const Sprite* sprite = _sprite.Get();
    // An empty rectangle is returned as it is, which also keeps a zero height out of the division
    // below.
    if (!_preserveAspect || sprite == nullptr || rect.Width <= 0.0f || rect.Height <= 0.0f) {
        return rect;
    }
    const float spriteRatio = sprite->TextureRect().Width / sprite->TextureRect().Height;
    const glm::vec2 pivot = transform->Pivot();
    // A square sprite (ratio 1) in a 200 × 100 rectangle (ratio 2) takes the else branch: width
    // becomes 100, and a pivot x of 0.5 moves X by 50.
    if (spriteRatio > rect.Width / rect.Height) {
        const float height = rect.Width / spriteRatio;
        rect.Y += (rect.Height - height) * pivot.y;
        rect.Height = height;
    } else {
        const float width = rect.Height * spriteRatio;
        rect.X += (rect.Width - width) * pivot.x;
        rect.Width = width;
    }
    return rect;
}

}  // namespace Engine
