/*
 * Checks AnimationCurve, a list of keys joined by cubic Hermite segments, against values worked
 * out by hand. Keyframe's four numbers are time, value, incoming tangent and outgoing tangent. The
 * cases cover the segment formula, the choice of segment, and the rule that keys end up in time
 * order whether they come from the constructor or from JSON.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Tween/AnimationCurve.h"

namespace Engine {
namespace {

TEST(AnimationCurve, EaseInOutIsASmoothStepWithFlatEnds) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Hermite with zero tangents: 3s^2 - 2s^3.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625. The value at 0.75 is 1 minus this, as the curve is
    // symmetric about its middle.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.84375f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
    // Leaving (0, 0) with slope 2 towards a flat (1, 1).
    const AnimationCurve steep({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    // The start slope adds 2 * (s^3 - 2s^2 + s) = 0.28125 to the smooth step's 0.15625.
    EXPECT_FLOAT_EQ(steep.Evaluate(0.25f), 0.4375f);
    EXPECT_FLOAT_EQ(steep.Evaluate(0.5f), 0.75f);

    // A segment two time units long: tangents are per time unit, so they scale with the length.
    const AnimationCurve wide({Keyframe{1.0f, 2.0f, 0.0f, 1.0f}, Keyframe{3.0f, 6.0f, 3.0f, 0.0f}});
    // Halfway, the values average 4. The tangents, multiplied by the length 2, add 0.125 * 2 and
    // take away 0.125 * 6, giving 3.5; unscaled they would give 3.75.
    EXPECT_FLOAT_EQ(wide.Evaluate(2.0f), 3.5f);
}

TEST(AnimationCurve, PicksTheSegmentAroundTheTimeAndHoldsOutsideTheKeys) {
    const AnimationCurve hill({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 10.0f, 0.0f, 0.0f},
                               Keyframe{2.0f, 4.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(hill.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(hill.Evaluate(1.0f), 10.0f);
    // Halfway down the second segment, between 10 and 4. Times before the first key or after the
    // last return that key's value.
    EXPECT_FLOAT_EQ(hill.Evaluate(1.5f), 7.0f);
    EXPECT_FLOAT_EQ(hill.Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(hill.Evaluate(9.0f), 4.0f);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
    const AnimationCurve curve({Keyframe{1.0f, 1.0f, 0.0f, 0.0f}, Keyframe{0.0f, 0.0f, 0.0f, 0.0f}});
    ASSERT_EQ(curve.Keys().size(), 2u);
    // The key given second comes first after sorting; without that the search for a segment would
    // fail.
    EXPECT_EQ(curve.Keys()[0].Time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
}

TEST(AnimationCurve, DegenerateCurvesGiveUsableValues) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe{0.3f, 7.0f, 0.0f, 0.0f}}).Evaluate(0.9f), 7.0f);

    const float infinity = std::numeric_limits<float>::infinity();
    // An infinite tangent turns the segment into a step that holds 2 until the next key's time.
    // Put through the Hermite formula it would yield infinity or NaN.
    const AnimationCurve step({Keyframe{0.0f, 2.0f, 0.0f, infinity}, Keyframe{1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.99f), 2.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(step.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

TEST(AnimationCurve, ReadsFromAnAssetInAnyKeyOrder) {
    nlohmann::ordered_json json;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(R"({"_keys": [{"Time": 1, "Value": 1, "InTangent": 0, "OutTangent": 0},
                                              {"Time": 0, "Value": 0, "InTangent": 0, "OutTangent": 2}]})",
                                json, error))
        << error;
    AnimationCurve curve;
    JsonReader reader(json, "Curve.json");
    // Reading must leave the keys sorted just as the constructor does: the file lists time 1
    // first, yet Keys()[0] is the key with slope 2.
    reader(nullptr, curve);
    EXPECT_EQ(reader.ErrorCount(), 0);
    ASSERT_EQ(curve.Keys().size(), 2u);
    EXPECT_EQ(curve.Keys()[0].OutTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.75f);
}

}  // namespace
}  // namespace Engine
