/*
 * Maps normalised time to progress with one closed formula per ease. EvaluateEase() clamps the
 * time and settles both ends first, so the helpers above it are called only with times strictly
 * between 0 and 1. In most families the Out form is the In form mirrored, and the InOut form joins
 * two half-size curves at (0.5, 0.5).
 */
#include "engine/Tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// How far Back eases pull past their ends: 1.70158 gives a 10% overshoot; the InOut form scales it
// by 1.525 so that each half overshoots by the same 10%.
constexpr float BackOvershoot = 1.70158f;
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;

// Elastic eases: one oscillation per 0.3 of the tween (0.45 for the InOut form, whose halves are
// each squeezed into half the time), full amplitude, so the phase shift is a quarter period.
constexpr float ElasticPeriod = 0.3f;
constexpr float ElasticPeriodInOut = ElasticPeriod * 1.5f;

float Power(float t, int n) {
    float result = 1.0f;
    for (int i = 0; i < n; ++i) {
        result *= t;
    }
    return result;
}

float InPower(float t, int n) {
    return Power(t, n);
}
// InPower turned about the middle: with n = 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float OutPower(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
// The factor 2^(n-1) brings the first half to exactly 0.5 at the middle, where the second takes
// over. With n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, int n) {
    if (t < 0.5f) {
        return Power(2.0f, n - 1) * Power(t, n);
    }
    return 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// A sine wave that grows by 2^10 over the tween. The quarter-period shift puts a crest at the end:
// at u = 0 the sine is -1 and the result 1.
float InElastic(float t) {
    constexpr float shift = ElasticPeriod / 4.0f;
    const float u = t - 1.0f;
    return -(std::exp2(10.0f * u) * std::sin((u - shift) * 2.0f * Pi / ElasticPeriod));
}

float OutElastic(float t) {
    constexpr float shift = ElasticPeriod / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * Pi / ElasticPeriod) + 1.0f;
}

// u runs from -1 to 1. At u = 0 the wave is -1, so both branches give 0.5 and the halves join
// without a jump.
float InOutElastic(float t) {
    constexpr float shift = ElasticPeriodInOut / 4.0f;
    const float u = 2.0f * t - 1.0f;
    const float wave = std::sin((u - shift) * 2.0f * Pi / ElasticPeriodInOut);
    if (u < 0.0f) {
        return -0.5f * std::exp2(10.0f * u) * wave;
    }
    return 0.5f * std::exp2(-10.0f * u) * wave + 1.0f;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;  // NaN reads as the start
    // The exponential families never quite reach their ends by formula; pin them.
    if (t == 0.0f) {
        return 0.0f;
    }
    if (t == 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            // Both branches give 0.5 at the middle: 2^0 / 2 and (2 - 2^0) / 2.
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            // The clamp above keeps the root's argument from going negative here and in the other
            // Circ forms.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            // Negative while t is below about 0.63, which is the pull back: t = 0.5 gives about
            // -0.088.
            return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot) + 1.0f;
        }
        // Each half is a Back curve at half size; at u = 1 both formulas give 0.5.
        case Ease::InOutBack: {
            constexpr float s = BackOvershootInOut;
            const float u = 2.0f * t;
            if (u < 1.0f) {
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            }
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
        }
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? InBounce(2.0f * t) / 2.0f : OutBounce(2.0f * t - 1.0f) / 2.0f + 0.5f;
    }
    // Reached by values outside the enum. Without a default label, compilers can warn when a new
    // ease has no case.
    return t;
}

}  // namespace Engine
