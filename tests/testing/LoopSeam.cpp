/*
 * Measures the join between a loop's end and its start in three independent ways: the bend of the
 * wave, the silence around it and the change in loudness. The constructor computes them all, using
 * a window on each side for the bend and loudness but the whole loop for the silence.
 */
#include "tests/testing/LoopSeam.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace Testing {
namespace {

float Level(std::span<const float> samples) {
    double sum = 0.0;
    for (const float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// The sharpest bend of the wave: the largest second difference between neighbouring samples.
float SharpestBend(std::span<const float> samples) {
    float sharpest = 0.0f;
    for (std::size_t i = 2; i < samples.size(); ++i) {
        sharpest = std::max(sharpest, std::abs(samples[i] - 2.0f * samples[i - 1] + samples[i - 2]));
    }
    return sharpest;
}

}  // namespace

LoopSeam::LoopSeam(std::span<const float> samples, int sampleRate) {
    const std::size_t around =
        std::min(samples.size() / 2, static_cast<std::size_t>(kAround * static_cast<float>(sampleRate)));
    // Fewer than 4 samples leave no window of two on each side; all results then stay 0. Past this
    // point the indexes below are in range.
    if (around < 2) {
        return;
    }
    const std::span<const float> before = samples.last(around);
    const std::span<const float> after = samples.first(around);

    const std::size_t size = samples.size();
    const float last = samples[size - 1];
    const float first = samples[0];
    // Both bends that straddle the seam: 0.5, 0.5 wrapping to -0.5, -0.5 gives 1 for each.
    const float seamBend = std::max(std::abs(samples[size - 2] - 2.0f * last + first),
                                    std::abs(last - 2.0f * first + samples[1]));
    const float musicBend = std::max(SharpestBend(before), SharpestBend(after));
    // Perfectly straight music has no bend to compare with, so any bend at the seam counts as
    // infinite.
    _clickRatio = musicBend > 0.0f ? seamBend / musicBend
                                   : (seamBend > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f);

    const float quiet = 0.01f * Level(samples);
    const auto loud = [quiet](float sample) { return std::abs(sample) > quiet; };
    const auto lastLoud = std::find_if(samples.rbegin(), samples.rend(), loud);
    const auto firstLoud = std::find_if(samples.begin(), samples.end(), loud);
    const auto silent = static_cast<float>((lastLoud - samples.rbegin()) + (firstLoud - samples.begin()));
    // In a fully silent loop both searches cross all the samples, so 1000 would count as 2000
    // without the cap.
    _gapSeconds = std::min(silent, static_cast<float>(samples.size())) / static_cast<float>(sampleRate);

    const float levelBefore = Level(before);
    const float levelAfter = Level(after);
    const float softer = std::min(levelBefore, levelAfter);
    // Silence on either side, or on both, gives infinity.
    _levelJump =
        softer > 0.0f ? std::max(levelBefore, levelAfter) / softer : std::numeric_limits<float>::infinity();
}

}  // namespace Testing
