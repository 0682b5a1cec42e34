/*
 * Keeps a value within two bounds and shows its share of the range through the fill rectangle's
 * anchors. Changes to the value pass through Set, which clamps, redraws and then notifies; loading
 * clamps without an event.
 */
#include "engine/UI/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/RectTransform.h"

namespace Engine {

void Slider::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor("_fillRect", _fillRect);
    visitor("_minValue", _minValue);
    visitor("_maxValue", _maxValue);
    visitor("_value", _value);
    if (visitor.IsReading()) {
        // Waits until both bounds have been read, since clamping depends on them.
        _value = Clamped(_value);
        UpdateFill();
    }
}

// NaN and either infinity give the minimum. The bounds may be reversed, so they are ordered first,
// as std::clamp requires.
float Slider::Clamped(float value) const {
    if (!std::isfinite(value)) {
        return _minValue;
    }
    return std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
}

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
    // Set returns early when the value still fits, yet its share has changed: 5 of 10 fills half,
    // 5 of 20 a quarter.
    UpdateFill();
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
    UpdateFill();
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    const float clamped = Clamped(value);
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    // Value and fill are up to date before listeners run.
    UpdateFill();
    if (notify) {
        OnValueChanged.Raise(_value);
    }
}

// Works for reversed bounds too: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
float Slider::NormalizedValue() const {
    if (_maxValue == _minValue) {
        return 0.0f;
    }
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(_minValue + (_maxValue - _minValue) * normalized);
}

void Slider::SetFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateFill();
}

void Slider::OnEnable() {
    UpdateFill();
}

void Slider::UpdateFill() {
    RectTransform* fill = _fillRect.Get();
    if (fill == nullptr) {
        return;
    }
    fill->SetAnchorMin({0.0f, 0.0f});
    fill->SetAnchorMax({NormalizedValue(), 1.0f});
}

}  // namespace Engine
