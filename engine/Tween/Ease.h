#pragma once

#include <cstdint>

namespace Engine {

// The named eases of the tween library: how a tween's normalised time (0 to 1) maps to its
// progress between the start and the end value. Every family has an In (slow start), Out (slow end)
// and InOut form. Back and Elastic overshoot the end value on the way; all of them give exactly 0
// at time 0 and exactly 1 at time 1. The numbers are stable, so data may store an ease by value.
enum class Ease : int32_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InBack = 22,
    OutBack = 23,
    InOutBack = 24,
    InElastic = 25,
    OutElastic = 26,
    InOutElastic = 27,
    InBounce = 28,
    OutBounce = 29,
    InOutBounce = 30,
};

// Progress of `ease` at normalised time `t`; `t` is clamped to [0, 1] (NaN reads as 0). An ease outside the
// enum reads as Linear.
float EvaluateEase(Ease ease, float t);

}  // namespace Engine
