#pragma once

#include <span>

namespace Testing {

// How a sound played on a loop joins its end to its start, measured on one channel's samples as the
// player hears them: the last sample followed by the first.
class LoopSeam {
  public:
    // How far either side of the seam the music around it is measured, in seconds.
    static constexpr float kAround = 0.1f;

    LoopSeam(std::span<const float> samples, int sampleRate);

    // How sharply the wave bends where it wraps round (its second difference at the last and the
    // first sample), over the sharpest bend in the music around the seam. A jump in the wave, a click,
    // bends it far more sharply than music does: well above 1. A smooth join stays near or below 1.
    float ClickRatio() const { return _clickRatio; }
    // Seconds of near silence (under 1% of the loop's own level) running into and out of the seam: a
    // gap where the music stops and starts again.
    float GapSeconds() const { return _gapSeconds; }
    // The louder over the softer of the levels just before and just after the seam: far above 1
    // the music fades out and comes back in, or jumps in loudness, as it wraps round.
    float LevelJump() const { return _levelJump; }

  private:
    float _clickRatio = 0.0f;
    float _gapSeconds = 0.0f;
    float _levelJump = 0.0f;
};

}  // namespace Testing
