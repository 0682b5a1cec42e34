/*
 * Interface helpers that work out where a rectangle slides off the screen, edit colours, build
 * colour tags, shake a rectangle and hook up pointer callbacks. The position functions build on
 * each other: GetOutOffScreenPos adds the delta from GetOutOffScreenDelta, which asks
 * GetHideDirection for a side when it is given None.
 */
#include "korvel/Tools/ExtensionMethods/UIExtensionsMethods.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Tween/Tweens.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"
#include "korvel/Tools/ExtensionMethods/UsefulExtensionsMethods.h"

namespace Korvel::Tools::ExtensionMethods {

namespace {

constexpr float kAnchorTolerance = 1e-6f;

bool Near(float a, float b) {
    return std::abs(a - b) < kAnchorTolerance;
}

int ToByte(float channel) {
    // Clamping first keeps the result in 0..255, so each channel fits two hex digits in
    // ToColorTag; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Direction GetHideDirection(const Engine::RectTransform& rect) {
    const glm::vec2 min = rect.AnchorMin();
    const glm::vec2 max = rect.AnchorMax();
    // The first match wins, so the order matters: anchors stretched from (0, 0) to (1, 1) give
    // Down, while a minimum of (0, 0.5) gives Left.
    if (Near(min.x, 0.0f)) {
        return Near(min.x, min.y) ? Direction::Down : Direction::Left;
    }
    if (Near(min.y, 0.0f)) {
        return Direction::Down;
    }
    if (Near(max.x, 1.0f)) {
        return Direction::Right;
    }
    if (Near(max.y, 1.0f)) {
        return Direction::Up;
    }
    return Direction::None;
}

glm::vec2 GetOutOffScreenDelta(const Engine::RectTransform& rect, Direction direction) {
    if (direction == Direction::None) {
        direction = GetHideDirection(rect);
    }
    const glm::vec2 anchored = rect.AnchoredPosition();
    const Engine::Rect size = rect.Rect();
    // With an anchored y of -50 and a height of 200, Down gives (0, -250). A direction that is
    // still None has a zero unit vector, so the delta is zero too.
    const float distance =
        IsVertical(direction) ? std::abs(anchored.y) + size.Height : std::abs(anchored.x) + size.Width;
    return ToVec2(direction) * distance;
}

glm::vec3 GetOutOffScreenPos(const Engine::RectTransform& rect, Direction direction) {
    return rect.LocalPosition() + glm::vec3(GetOutOffScreenDelta(rect, direction), 0.0f);
}

Engine::Image& SetAlpha(Engine::Image& image, float alpha) {
    Engine::Color color = image.Color();
    color.a = alpha;
    image.SetColor(color);
    return image;
}

Engine::TextLabel& SetAlpha(Engine::TextLabel& text, float alpha) {
    Engine::Color color = text.Color();
    color.a = alpha;
    text.SetColor(color);
    return text;
}

std::string ToColorTag(Engine::Color color) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}>", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

Engine::Tween DOShakePosition(Engine::RectTransform& rect) {
    Engine::Tweens::Kill(rect, true);
    return Engine::Tweens::ShakeAnchoredPosition(rect, 0.8f, 10.0f, 50, 50.0f, false, true);
}

void AddCallback(Engine::EventTrigger& eventTrigger, Engine::EventTriggerType triggerType,
                 std::function<void()> callback) {
    Engine::EventTrigger::Entry* entry = eventTrigger.FindEntry(triggerType);
    if (entry == nullptr) {
        entry = &eventTrigger.AddEntry(triggerType);
    }
    // The lambda owns its copy of the callback, which must not be empty: invoking an empty
    // std::function throws.
    entry->Callback.Subscribe(
        [callback = std::move(callback)](const Engine::PointerEventData&) { callback(); });
}

}  // namespace Korvel::Tools::ExtensionMethods
