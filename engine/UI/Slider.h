#pragma once

#include <string_view>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Scene/Component.h"

namespace Engine {

class RectTransform;

// A bar that shows a value between a minimum and a maximum by stretching its fill rectangle from the
// left edge of the fill's parent to the value's share of it (the fill's anchors run from 0 to the
// normalised value; its size delta stays as authored, for a margin). It shows values; the player
// does not drag it.
class Slider final : public Component {
  public:
    std::string_view TypeName() const override { return "Slider"; }
    // "_fillRect", "_minValue", "_maxValue", "_value".
    void Fields(FieldVisitor& visitor) override;

    // Raised with the new value whenever SetValue changes it.
    Event<float> OnValueChanged;

    float MinValue() const { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    // Always between the minimum and the maximum.
    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value's place between minimum (0) and maximum (1); 0 when they are equal.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* fill);

  protected:
    void OnEnable() override;

  private:
    bool ReceivesFrameCallbacks() const override { return false; }
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void UpdateFill();

    Ref<RectTransform> _fillRect;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
};

}  // namespace Engine
