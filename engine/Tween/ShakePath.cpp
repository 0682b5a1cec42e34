/*
 * Makes a shake as a list of offsets that swing from side to side and end at zero, and reads a
 * position off that list. Build() draws the random points once; Evaluate() only interpolates, so
 * the same list and time give the same offset.
 */
#include "engine/Tween/ShakePath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <numbers>

namespace Engine {
namespace {

constexpr int MaxWaypoints = 1000;
constexpr float Pi = std::numbers::pi_v<float>;

glm::vec3 RandomPlanarDirection(std::mt19937& random) {
    const float angle = std::uniform_real_distribution<float>(0.0f, 2.0f * Pi)(random);
    return {std::cos(angle), std::sin(angle), 0.0f};
}

// A uniform height z with a uniform angle spreads directions evenly over the sphere.
glm::vec3 RandomSpatialDirection(std::mt19937& random) {
    const float z = std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
    const float angle = std::uniform_real_distribution<float>(0.0f, 2.0f * Pi)(random);
    // The max keeps a rounding error from putting a negative number under the root.
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {radius * std::cos(angle), radius * std::sin(angle), z};
}

// `direction` turned by `angle` radians about an axis perpendicular to it; in the plane the axis is z.
glm::vec3 Turn(glm::vec3 direction, float angle, bool planar, std::mt19937& random) {
    if (planar) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        return {direction.x * c - direction.y * s, direction.x * s + direction.y * c, 0.0f};
    }
    // A helper nearly parallel to the direction would make the cross product almost zero and the
    // normalised axis meaningless.
    const glm::vec3 helper = std::abs(direction.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 first = glm::normalize(glm::cross(direction, helper));
    const glm::vec3 second = glm::cross(direction, first);
    const float spin = std::uniform_real_distribution<float>(0.0f, 2.0f * Pi)(random);
    const glm::vec3 axis = first * std::cos(spin) + second * std::sin(spin);
    // Rodrigues' rotation without its third term, which is zero because the axis is perpendicular
    // to the direction.
    return direction * std::cos(angle) + glm::cross(axis, direction) * std::sin(angle);
}

}  // namespace

void ShakePath::Build(std::vector<glm::vec3>& waypoints, float duration, glm::vec3 strength, int vibrato,
                      float randomness, bool fadeOut, std::mt19937& random) {
    // Vibrato is swings per second: 10 over 0.5 seconds gives 5 points, the last being zero. The
    // clamp comes before the cast, as a double beyond int's range cannot be converted.
    const double wanted = std::round(static_cast<double>(vibrato) * static_cast<double>(duration));
    const int count =
        std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 2.0, double{MaxWaypoints})) : 2;
    // Degrees to radians; negative or NaN randomness gives no spread.
    const float spread = (randomness >= 0.0f ? std::min(randomness, 180.0f) : 0.0f) * Pi / 180.0f;
    const bool planar = strength.z == 0.0f;
    std::uniform_real_distribution<float> turn(-spread, spread);

    waypoints.clear();
    glm::vec3 direction = planar ? RandomPlanarDirection(random) : RandomSpatialDirection(random);
    for (int i = 1; i < count; ++i) {
        // With a count of 5 the factors are 0.8, 0.6, 0.4 and 0.2.
        const float fade = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        waypoints.push_back(strength * direction * fade);
        // Turns the reversed unit direction, not the scaled waypoint. With no spread the shake
        // goes back and forth along one line.
        direction = Turn(-direction, turn(random), planar, random);
    }
    waypoints.emplace_back(0.0f);
}

glm::vec3 ShakePath::Evaluate(const std::vector<glm::vec3>& waypoints, float t) {
    if (waypoints.empty()) {
        return glm::vec3(0.0f);
    }
    const float clamped = t > 0.0f ? std::min(t, 1.0f) : 0.0f;  // NaN reads as the start
    const float along = clamped * static_cast<float>(waypoints.size());
    // Segments take equal time and the first starts at zero. With 5 waypoints, t = 0.5 gives along
    // = 2.5: halfway from waypoint 1 to 2. At t = 1 the min keeps the index on the last waypoint.
    const std::size_t segment = std::min(static_cast<std::size_t>(along), waypoints.size() - 1);
    const float within = along - static_cast<float>(segment);
    const glm::vec3 from = segment == 0 ? glm::vec3(0.0f) : waypoints[segment - 1];
    return from + (waypoints[segment] - from) * within;
}

}  // namespace Engine
