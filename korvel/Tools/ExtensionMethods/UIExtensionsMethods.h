#pragma once

#include <fmt/format.h>

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/Core/Color.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/EventTrigger.h"
#include "korvel/Tools/Direction.h"

namespace Engine {
class Image;
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace Korvel::Tools::ExtensionMethods {

// The side a UI rectangle hides towards, read from its anchors: pinned to the left edge goes left
// (or down, when pinned to the bottom-left corner), to the bottom goes down, to the right edge goes
// right, to the top goes up; None when it is pinned to no edge.
Direction GetHideDirection(const Engine::RectTransform& rect);
// The anchored offset that takes the rectangle just out of the screen towards `direction` (None:
// the side from its anchors): its distance from its anchor along that axis plus its own size.
glm::vec2 GetOutOffScreenDelta(const Engine::RectTransform& rect, Direction direction);
// The rectangle's local position moved by that offset (z kept).
glm::vec3 GetOutOffScreenPos(const Engine::RectTransform& rect, Direction direction);

// Set the alpha of the colour, keeping red, green and blue.
Engine::Image& SetAlpha(Engine::Image& image, float alpha);
Engine::TextLabel& SetAlpha(Engine::TextLabel& text, float alpha);

// "<color=#RRGGBB>" for the colour (alpha left out), the opening tag of a label's colour run.
std::string ToColorTag(Engine::Color color);
// The object's text wrapped in a colour run of `color`.
template <class T>
std::string ToColoredStr(const T& obj, Engine::Color color) {
    return fmt::format("{}{}</color>", ToColorTag(color), obj);
}

// A short "no" shake of a UI rectangle: its running tweens first jump to their ends, then it shakes
// for 0.8 s by up to 10 units, 50 swings a second, fading out.
Engine::Tween DOShakePosition(Engine::RectTransform& rect);

// Calls `callback` on every pointer notification of this kind that the trigger receives.
void AddCallback(Engine::EventTrigger& eventTrigger, Engine::EventTriggerType triggerType,
                 std::function<void()> callback);

}  // namespace Korvel::Tools::ExtensionMethods
