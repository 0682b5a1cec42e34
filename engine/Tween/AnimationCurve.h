#pragma once

#include <vector>

namespace Engine {

// One key of an animation curve: the curve passes through (Time, Value) and leaves it with slope
// OutTangent (towards the next key) and arrives with slope InTangent (from the previous key).
// Slopes are in value units per time unit; an infinite slope holds the previous key's value up to
// the next key (a step).
struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("Time", Time);
        v("Value", Value);
        v("InTangent", InTangent);
        v("OutTangent", OutTangent);
    }
};

// A value over time authored as keys joined by cubic Hermite segments. UI animations and the
// loading bar use curves as eases: value over normalised time, usually from (0, 0) to (1, 1).
// Outside the keys the curve holds the first or last key's value.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys are put in time order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A smooth S from (timeStart, valueStart) to (timeEnd, valueEnd) with flat ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }

    template <class V>
    void Fields(V& v) {
        v("_keys", _keys);
    }
    // Authored keys may come in any order.
    void OnAfterDeserialize() { SortKeys(); }

  private:
    void SortKeys();

    std::vector<Keyframe> _keys;
};

}  // namespace Engine
