/*
 * Works out a graphic's drawn colour, canvas and corners from its object on each call, caching
 * nothing here.
 */
#include "engine/UI/Graphic.h"

#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"

namespace Engine {

void Graphic::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    // The tint is not visited, so it is run-time state only.
    visitor("_color", _color);
    visitor("_raycastTarget", _raycastTarget);
}

Engine::Color Graphic::DrawColor() const {
    // Alpha 0.8 with tint alpha 0.5 under a group alpha of 0.5 gives 0.2.
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b,
            _color.a * _tint.a * CanvasGroup::AlphaAt(GetGameObject())};
}

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Of(GetGameObject());
}

std::array<glm::vec3, 4> Graphic::WorldCorners() const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr ? rect->WorldCorners() : std::array<glm::vec3, 4>{};
}

}  // namespace Engine
