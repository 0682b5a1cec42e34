/*
 * Advances a real and a scaled clock from one measured frame duration, and holds the speed and
 * pacing settings beside them.
 */
#include "engine/Core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Time::SetTimeScale(float scale) {
    // A negative or non-finite scale would run the game backwards or poison every timer.
    _timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}

void Time::SetStepsPerFrame(int steps) {
    _stepsPerFrame = std::clamp(steps, 1, kMaximumStepsPerFrame);
}

void Time::BeginFrame(float unscaledDeltaTime) {
    // A NaN would pass through std::min and stay in both running sums; infinity becomes 0 too, not
    // the maximum.
    if (!std::isfinite(unscaledDeltaTime) || unscaledDeltaTime < 0.0f) {
        unscaledDeltaTime = 0.0f;
    }
    _unscaledDeltaTime = std::min(unscaledDeltaTime, kMaximumDeltaTime);
    // Scaled after the cap: a 1 s frame at scale 2 gives 1/3 s unscaled and 2/3 s of game time.
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _unscaledTime += _unscaledDeltaTime;
    _time += _deltaTime;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _time = 0.0f;
    _unscaledTime = 0.0f;
    _timeScale = 1.0f;
    _frameCount = 0;
    _stepsPerFrame = 1;
    _targetFrameRate = -1;
    _vSyncCount = 1;
}

}  // namespace Engine
