/*
 * Small number helpers for comparing, limiting, taking signs and rounding. ClampRange and
 * IncInRange both end in Clamp, and the two rounding functions share one saturating conversion to
 * int.
 */
#include "korvel/Tools/ExtensionMethods/MathExtensionMethods.h"

#include <cmath>
#include <limits>

namespace Korvel::Tools::ExtensionMethods {

namespace {

// Expects a value already rounded by floor or ceil. Casting a float outside the int range is
// undefined, so both ends are tested before the cast.
int ToIntSaturated(float rounded) {
    if (std::isnan(rounded)) {
        return 0;
    }
    // 2^31 is exactly representable as a float; the int range is [-2^31, 2^31).
    constexpr float kLimit = 2147483648.0f;
    // The limit itself is one more than the largest int, hence >= here; -2^31 does fit, hence the
    // strict < below.
    if (rounded >= kLimit) {
        return std::numeric_limits<int>::max();
    }
    if (rounded < -kLimit) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(rounded);
}

}  // namespace

// A precision of 0 gives false even for equal numbers, and so does NaN on either side.
bool EqualTo(float a, float b, float precision) {
    return std::abs(a - b) < precision;
}

bool EqualTo(double a, double b, double precision) {
    return std::abs(a - b) < precision;
}

float Abs(float a) {
    return std::abs(a);
}

double Abs(double a) {
    return std::abs(a);
}

int Abs(int a) {
    return a == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : (a < 0 ? -a : a);
}

// The upper bound is tested first, which matters when min exceeds max: Clamp(5, 10, 3) gives 3.
// NaN fails both tests and comes back unchanged.
float Clamp(float value, float min, float max) {
    if (value > max) {
        return max;
    }
    if (value < min) {
        return min;
    }
    return value;
}

double Clamp(double value, double min, double max) {
    if (value > max) {
        return max;
    }
    if (value < min) {
        return min;
    }
    return value;
}

float ClampRange(float value, float range) {
    return Clamp(value, -range, range);
}

float IncInRange(float value, float delta, float range) {
    return ClampRange(value + delta, range);
}

int Positiveness(float a) {
    return a < 0.0f ? -1 : 1;
}

int Positiveness(int a) {
    return a < 0 ? -1 : 1;
}

bool SamePositiveness(int a, int b) {
    return (a < 0) == (b < 0);
}

bool SamePositiveness(float a, float b) {
    return (a < 0.0f) == (b < 0.0f);
}

// -1.5 gives -2 here and -1 from CeilToInt.
int FloorToInt(float f) {
    return ToIntSaturated(std::floor(f));
}

int CeilToInt(float f) {
    return ToIntSaturated(std::ceil(f));
}

}  // namespace Korvel::Tools::ExtensionMethods
