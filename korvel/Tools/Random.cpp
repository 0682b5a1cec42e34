#include "korvel/Tools/Random.h"

#include <chrono>
#include <limits>
#include <random>

namespace Korvel::Tools {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator = [] {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        std::seed_seq seed{static_cast<std::uint32_t>(std::random_device{}()),
                           static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
        return std::mt19937(seed);
    }();
    return generator;
}

}  // namespace

float Random::value() {
    // A draw in [0, int max) scaled by 2^-31; as a float the top draws round up to 1.
    std::uniform_int_distribution<std::int32_t> draw(0, std::numeric_limits<std::int32_t>::max() - 1);
    return static_cast<float>(draw(Generator())) * 4.656613e-10f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) {
        return min;
    }
    std::uniform_int_distribution<std::int32_t> draw(min, max - 1);
    return draw(Generator());
}

// The same draw and walk as for weighted items, over bare weights. A plain loop rather than a
// transform view: clang 14, which builds the fuzzers, cannot compile one over GCC 12's library.
std::int32_t Random::GetRandomItemIndex(std::span<const float> weights) {
    if (weights.empty()) {
        return -1;
    }
    float total = 0.0f;
    for (const float weight : weights) {
        total += weight;
    }
    const float r = Range(0.0f, total);
    float sum = 0.0f;
    std::int32_t index = 0;
    for (const float weight : weights) {
        if (weight >= r - sum) {
            break;
        }
        sum += weight;
        ++index;
    }
    const auto count = static_cast<std::int32_t>(weights.size());
    return index < count ? index : count - 1;
}

std::size_t Random::DrawIndex(std::size_t count) {
    std::uniform_int_distribution<std::size_t> draw(0, count - 1);
    return draw(Generator());
}

}  // namespace Korvel::Tools
