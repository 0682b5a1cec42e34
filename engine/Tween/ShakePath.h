#pragma once

#include <glm/vec3.hpp>
#include <random>
#include <vector>

namespace Engine {

// The zig-zag a position shake follows: offsets from the start position, one per vibration, each
// heading roughly opposite to the one before. The shake walks straight lines between them and ends
// on a zero offset, back where it started.
class ShakePath {
  public:
    // Fills `waypoints` (reusing its storage) for a shake of `duration` seconds.
    // - strength: the largest offset along each axis; a zero z keeps the shake in the x-y plane.
    // - vibrato: vibrations per second (at least two waypoints are made, at most 1000).
    // - randomness: degrees, 0 to 180, by which each heading may turn away from straight back.
    // - fadeOut: offsets shrink linearly to zero over the shake; otherwise they keep full strength.
    static void Build(std::vector<glm::vec3>& waypoints, float duration, glm::vec3 strength, int vibrato,
                      float randomness, bool fadeOut, std::mt19937& random);

    // The offset at normalised time `t` (clamped to 0..1): zero at 0, the last waypoint at 1.
    static glm::vec3 Evaluate(const std::vector<glm::vec3>& waypoints, float t);
};

}  // namespace Engine
