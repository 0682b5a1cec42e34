/*
 * Keeps keys sorted by time and evaluates the curve by finding the two keys around a time and
 * blending them with cubic Hermite weights. Evaluate() relies on that order, so both construction
 * and deserialization go through SortKeys().
 */
#include "engine/Tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    SortKeys();
}

// Stable, so keys that share a time keep their given order. Evaluate() leaves such a time from the
// last of them, which makes a jump.
void AnimationCurve::SortKeys() {
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve(
        {Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (std::isnan(time) || time <= _keys.front().Time) {
        return _keys.front().Value;
    }
    if (time >= _keys.back().Time) {
        return _keys.back().Value;
    }

    // First key after `time`; the bisection stays inside the list whatever the key order.
    std::size_t low = 1;
    std::size_t high = _keys.size() - 1;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (_keys[middle].Time > time) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    const Keyframe& from = _keys[low - 1];
    const Keyframe& to = _keys[low];

    const float span = to.Time - from.Time;
    if (!(span > 0.0f)) {
        return to.Value;
    }
    // Blending with an infinite slope would give infinity or NaN.
    if (!std::isfinite(from.OutTangent) || !std::isfinite(to.InTangent)) {
        return from.Value;
    }

    // Slopes are per time unit while s runs from 0 to 1, hence the factor span. From (0, 0) to (1,
    // 1) with flat ends, time 0.25 gives h01 = 0.15625, which is the result.
    const float s = (time - from.Time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * from.Value + h10 * from.OutTangent * span + h01 * to.Value + h11 * to.InTangent * span;
}

}  // namespace Engine
