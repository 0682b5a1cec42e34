/*
 * Checks the shake tweens at two levels. ShakePath is tested directly: Build fills a list of
 * offsets from rest, one per vibration, and Evaluate reads a position along them. The shortcuts
 * are tested through a target driven at 60 frames a second, with the position recorded after each
 * update. Random numbers come either from a generator passed in or from the library's own, which
 * SetRandomSeed resets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <random>
#include <vector>

#include "engine/Tween/ShakePath.h"
#include "engine/Tween/Tweens.h"
#include "tests/engine/TweenTestTarget.h"

namespace Engine::Testing {
namespace {

using TweenShake = TweenTest;

// The UI's "no" shake: 0.8 s, strength 10, 50 vibrations a second, randomness 50, fading out.
Tween ShakeLikeTheUi(TweenTestTarget& rect) {
    // The two flags are snapping, off here, and fading out, on here.
    return Tweens::ShakeAnchoredPosition(rect, 0.8f, 10.0f, 50, 50.0f, false, true);
}

std::vector<glm::vec2> RecordShake(TweenTestTarget& rect) {
    std::vector<glm::vec2> positions;
    // The callback holds references to positions and rect, so the shake must be over before this
    // function returns. The 60 frames last 1 s, longer than its 0.8 s.
    ShakeLikeTheUi(rect).OnUpdate([&] { positions.push_back(rect.AnchoredPosition()); });
    for (int frame = 0; frame < 60; ++frame) {
        Tweens::Update(1.0f / 60.0f);
    }
    return positions;
}

TEST_F(TweenShake, StaysWithinItsStrengthAndEndsWhereItBegan) {
    TweenTestTarget rect;
    const glm::vec2 start(40.0f, -25.0f);
    rect.SetAnchoredPosition(start);
    const std::vector<glm::vec2> positions = RecordShake(rect);

    ASSERT_EQ(positions.size(), 48u);  // 0.8 s at 60 frames a second
    float farthest = 0.0f;
    for (const glm::vec2& p : positions) {
        // The bound holds for each axis alone; the distance from the start may be larger, up to
        // about 14.1 when both axes are at 10.
        EXPECT_LE(std::abs(p.x - start.x), 10.0f + 1e-4f);
        EXPECT_LE(std::abs(p.y - start.y), 10.0f + 1e-4f);
        farthest = std::max(farthest, glm::length(p - start));
    }
    // Guards against a shake that passes the bounds because it hardly moves.
    EXPECT_GT(farthest, 5.0f);
    // Exact, so that repeated shakes do not make the object drift.
    EXPECT_EQ(positions.back(), start);
}

TEST_F(TweenShake, FadesOutOverItsLength) {
    std::mt19937 random(3);
    std::vector<glm::vec3> waypoints;
    ShakePath::Build(waypoints, 0.8f, glm::vec3(10.0f, 10.0f, 0.0f), 50, 50.0f, true, random);

    ASSERT_EQ(waypoints.size(), 40u);  // one per vibration: 50 a second for 0.8 s
    for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) {
        // Each heading is a unit direction scaled by the strength, shrinking linearly to nothing.
        const float fade =
            static_cast<float>(waypoints.size() - 1 - i) / static_cast<float>(waypoints.size());
        // With 40 waypoints the first is 10 * 39/40 = 9.75 long and the last but one 0.25.
        EXPECT_NEAR(glm::length(waypoints[i]), 10.0f * fade, 1e-3f);
        EXPECT_EQ(waypoints[i].z, 0.0f);
    }
    EXPECT_EQ(waypoints.back(), glm::vec3(0.0f));
    // The path sets out from rest although the list does not hold that point: its first entry is
    // already 9.75 away.
    EXPECT_EQ(ShakePath::Evaluate(waypoints, 0.0f), glm::vec3(0.0f));
    EXPECT_EQ(ShakePath::Evaluate(waypoints, 1.0f), glm::vec3(0.0f));
}

TEST_F(TweenShake, WithoutRandomnessEverySwingGoesStraightBack) {
    std::mt19937 random(5);
    std::vector<glm::vec3> waypoints;
    ShakePath::Build(waypoints, 1.0f, glm::vec3(4.0f, 4.0f, 4.0f), 10, 0.0f, false, random);
    // Leaves out the pair with the last waypoint: a closing zero has no direction, and normalising
    // it gives NaN.
    for (std::size_t i = 0; i + 2 < waypoints.size(); ++i) {
        // A dot product of -1 between unit vectors means opposite headings.
        EXPECT_NEAR(glm::dot(glm::normalize(waypoints[i]), glm::normalize(waypoints[i + 1])), -1.0f, 1e-4f);
    }
}

TEST_F(TweenShake, ASpatialStrengthShakesEveryAxisWithinItsOwnBound) {
    std::mt19937 random(11);
    std::vector<glm::vec3> waypoints;
    const glm::vec3 strength(1.0f, 2.0f, 3.0f);
    ShakePath::Build(waypoints, 2.0f, strength, 20, 90.0f, false, random);
    float deepest = 0.0f;
    for (const glm::vec3& w : waypoints) {
        EXPECT_LE(std::abs(w.x), strength.x + 1e-4f);
        EXPECT_LE(std::abs(w.y), strength.y + 1e-4f);
        EXPECT_LE(std::abs(w.z), strength.z + 1e-4f);
        deepest = std::max(deepest, std::abs(w.z));
    }
    // Shows that z really takes part, since a flat shake would also pass the three bounds.
    EXPECT_GT(deepest, 0.5f);
}

TEST_F(TweenShake, TheSameSeedRepeatsTheShake) {
    TweenTestTarget rect;
    Tweens::SetRandomSeed(42);
    const std::vector<glm::vec2> first = RecordShake(rect);
    Tweens::SetRandomSeed(42);
    // Absolute positions can be compared because the first shake put rect back exactly where it
    // began.
    EXPECT_EQ(RecordShake(rect), first);
    Tweens::SetRandomSeed(43);
    EXPECT_NE(RecordShake(rect), first);
}

TEST_F(TweenShake, SnappingKeepsWholeUnits) {
    TweenTestTarget rect;
    // x starts off the whole units on purpose: rounding only the offset would leave every position
    // at a half.
    rect.SetLocalPosition(glm::vec3(0.5f, 0.0f, 2.0f));
    bool whole = true;
    Tweens::ShakeLocalPosition(rect, 0.5f, 3.0f, 30, 90.0f, true, false).OnUpdate([&] {
        const glm::vec3 p = rect.LocalPosition();
        // Keeps any failure, so a single frame off the grid is enough to fail the test, the last
        // one included.
        whole = whole && p == glm::round(p);
    });
    for (int frame = 0; frame < 40; ++frame) {
        Tweens::Update(1.0f / 60.0f);
    }
    EXPECT_TRUE(whole);
    EXPECT_EQ(rect.LocalPosition().z, 2.0f);  // a single strength stays in the plane
}

}  // namespace
}  // namespace Engine::Testing
