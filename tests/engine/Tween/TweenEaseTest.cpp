/*
 * Compares EvaluateEase with a table of expected values, one row per ease, at a quarter, half and
 * three quarters of the way. The ends are checked exactly, since a tween relies on them to start
 * and land on its values. Two further cases cover progress outside 0 to 1, NaN, and a number that
 * names no ease.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/Tween/Ease.h"

namespace Engine {
namespace {

// One row of the table. An ease is covered by these tests only if it has a row, so a new one needs
// its own. Two relations help to check a row: Out(t) is 1 - In(1 - t), so OutQuad at 0.25 is 1 -
// 0.5625 = 0.4375; and InOut at 0.25 is half of In at 0.5, except for Back and Elastic, whose
// InOut forms use other constants.
struct EaseCase {
    Ease EaseType;
    const char* Name;
    std::array<float, 3> Quarters;  // at t = 0.25, 0.5, 0.75
};

// Worked out from the textbook (Penner) formulas: back overshoot 1.70158 (x 1.525 for InOut),
// elastic period 0.3 (0.45 for InOut) at full amplitude, bounce 7.5625 over 2.75 steps.
constexpr EaseCase Cases[] = {
    {Ease::Linear, "Linear", {0.25f, 0.5f, 0.75f}},
    {Ease::InSine, "InSine", {0.076120f, 0.292893f, 0.617317f}},
    {Ease::OutSine, "OutSine", {0.382683f, 0.707107f, 0.923880f}},
    {Ease::InOutSine, "InOutSine", {0.146447f, 0.500000f, 0.853553f}},
    {Ease::InQuad, "InQuad", {0.062500f, 0.250000f, 0.562500f}},
    {Ease::OutQuad, "OutQuad", {0.437500f, 0.750000f, 0.937500f}},
    {Ease::InOutQuad, "InOutQuad", {0.125000f, 0.500000f, 0.875000f}},
    {Ease::InCubic, "InCubic", {0.015625f, 0.125000f, 0.421875f}},
    {Ease::OutCubic, "OutCubic", {0.578125f, 0.875000f, 0.984375f}},
    {Ease::InOutCubic, "InOutCubic", {0.062500f, 0.500000f, 0.937500f}},
    {Ease::InQuart, "InQuart", {0.003906f, 0.062500f, 0.316406f}},
    {Ease::OutQuart, "OutQuart", {0.683594f, 0.937500f, 0.996094f}},
    {Ease::InOutQuart, "InOutQuart", {0.031250f, 0.500000f, 0.968750f}},
    {Ease::InQuint, "InQuint", {0.000977f, 0.031250f, 0.237305f}},
    {Ease::OutQuint, "OutQuint", {0.762695f, 0.968750f, 0.999023f}},
    {Ease::InOutQuint, "InOutQuint", {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InExpo, "InExpo", {0.005524f, 0.031250f, 0.176777f}},
    {Ease::OutExpo, "OutExpo", {0.823223f, 0.968750f, 0.994476f}},
    {Ease::InOutExpo, "InOutExpo", {0.015625f, 0.500000f, 0.984375f}},
    {Ease::InCirc, "InCirc", {0.031754f, 0.133975f, 0.338562f}},
    {Ease::OutCirc, "OutCirc", {0.661438f, 0.866025f, 0.968246f}},
    {Ease::InOutCirc, "InOutCirc", {0.066987f, 0.500000f, 0.933013f}},
    {Ease::InBack, "InBack", {-0.064137f, -0.087698f, 0.182590f}},
    {Ease::OutBack, "OutBack", {0.817410f, 1.087698f, 1.064137f}},
    {Ease::InOutBack, "InOutBack", {-0.099682f, 0.500000f, 1.099682f}},
    {Ease::InElastic, "InElastic", {-0.005524f, -0.015625f, 0.088388f}},
    {Ease::OutElastic, "OutElastic", {0.911612f, 1.015625f, 1.005524f}},
    {Ease::InOutElastic, "InOutElastic", {0.011969f, 0.500000f, 0.988031f}},
    {Ease::InBounce, "InBounce", {0.027344f, 0.234375f, 0.527344f}},
    {Ease::OutBounce, "OutBounce", {0.472656f, 0.765625f, 0.972656f}},
    {Ease::InOutBounce, "InOutBounce", {0.117188f, 0.500000f, 0.882812f}},
};

TEST(TweenEase, EveryEaseMatchesItsFormulaAndPinsItsEnds) {
    for (const EaseCase& c : Cases) {
        // Adds the ease's name to a failure, which would otherwise show just the loop's line.
        SCOPED_TRACE(c.Name);
        // Exact on purpose. Some formulas miss their ends: InExpo's 2^(10(t - 1)) gives about
        // 0.001 at 0, so the ends need a case of their own.
        EXPECT_EQ(EvaluateEase(c.EaseType, 0.0f), 0.0f);
        // The table is rounded to six decimals; the tolerance leaves room for that and for float
        // arithmetic.
        EXPECT_NEAR(EvaluateEase(c.EaseType, 0.25f), c.Quarters[0], 2e-5f);
        EXPECT_NEAR(EvaluateEase(c.EaseType, 0.5f), c.Quarters[1], 2e-5f);
        EXPECT_NEAR(EvaluateEase(c.EaseType, 0.75f), c.Quarters[2], 2e-5f);
        EXPECT_EQ(EvaluateEase(c.EaseType, 1.0f), 1.0f);
    }
}

TEST(TweenEase, TimeOutsideTheTweenIsClampedAndNaNReadsAsTheStart) {
    EXPECT_EQ(EvaluateEase(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(Ease::InElastic, 1.5f), 1.0f);
    // NaN compares false with everything, so a clamp made of t < 0 and t > 1 alone would let it
    // through into the tweened value.
    EXPECT_EQ(EvaluateEase(Ease::InOutCubic, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(TweenEase, AValueOutsideTheEnumEasesLinearly) {
    // A cast can produce such a number. The result must still be usable progress, so 0.3 comes
    // back as 0.3.
    EXPECT_FLOAT_EQ(EvaluateEase(static_cast<Ease>(99), 0.3f), 0.3f);
}

}  // namespace
}  // namespace Engine
