/*
 * Fits a panel to the screen's safe area by turning the area's pixel edges into anchor fractions.
 * Awake finds the panel, and Update polls the area and reapplies it when it differs from the last
 * one handled. Without a RectTransform, Awake logs and Update does nothing.
 */
#include "korvel/SafeArea/SafeArea.h"

#include "engine/Core/Log.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/RectTransform.h"

namespace Korvel::SafeArea {

void SafeArea::Fields(Engine::FieldVisitor& visitor) {
    BaseUIBehaviour::Fields(visitor);
    visitor("_x", _x);
    visitor("_y", _y);
    visitor("_left", _left);
    visitor("_right", _right);
    visitor("_bottom", _bottom);
    visitor("_top", _top);
}

void SafeArea::Awake() {
    _panel = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    if (!_panel) {
        Engine::Log::Write(Engine::LogLevel::Error,
                           "SafeArea on '" + GetGameObject().Name() +
                               "' cannot apply the safe area: the object has no RectTransform",
                           &GetGameObject());
    }
}

void SafeArea::Update() {
    const Engine::Rect area = Engine::Screen::SafeArea();
    if (_panel && area != _lastSafeArea) {
        ApplySafeArea(area);
    }
}

void SafeArea::ApplySafeArea(Engine::Rect area) {
    const Engine::Rect reported = area;
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // An axis that is switched off counts as fully safe, so its enabled sides get anchors 0 and 1.
    if (!_x) {
        area.X = 0.0f;
        area.Width = width;
    }
    if (!_y) {
        area.Y = 0.0f;
        area.Height = height;
    }
    // Starting from the current anchors leaves a disabled side as it was.
    glm::vec2 min = _panel->AnchorMin();
    glm::vec2 max = _panel->AnchorMax();
    // Guards the division. For a width of 1000 and an area from 50 to 950, the anchors become 0.05
    // and 0.95.
    if (width > 0.0f) {
        if (_left) {
            min.x = area.X / width;
        }
        if (_right) {
            max.x = (area.X + area.Width) / width;
        }
    }
    if (height > 0.0f) {
        if (_bottom) {
            min.y = area.Y / height;
        }
        if (_top) {
            max.y = (area.Y + area.Height) / height;
        }
    }
    _panel->SetAnchorMin(min);
    _panel->SetAnchorMax(max);
    // Stores the area as reported, not as widened above; otherwise Update's comparison could
    // differ on every frame.
    _lastSafeArea = reported;
}

}  // namespace Korvel::SafeArea
