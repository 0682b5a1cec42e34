#pragma once

namespace Engine {

// Frame time as the game sees it. The frame loop calls BeginFrame once per frame with the real
// (unscaled) duration of the previous frame; game time advances by that times the time scale.
class Time {
  public:
    // Scaled seconds since the previous frame.
    static float DeltaTime() { return _deltaTime; }
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    // Scaled seconds since the game started.
    static float TimeSinceStart() { return _time; }
    static float UnscaledTime() { return _unscaledTime; }

    // 1 is real time, 0 stops game time (the unscaled clock still runs).
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale);

    // Steps of the game run in each frame, each as long as the frame: more than one plays the game
    // that many times as fast, step for step as it would play at normal speed. At least 1, at most
    // kMaximumStepsPerFrame.
    static int StepsPerFrame() { return _stepsPerFrame; }
    static void SetStepsPerFrame(int steps);
    static constexpr int kMaximumStepsPerFrame = 8;

    // Steps begun so far; the first is step 1. One a frame, unless the game runs several.
    static int FrameCount() { return _frameCount; }

    // Frames per second the loop paces itself to; -1 runs as fast as possible.
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    // 0: no vertical sync, the target frame rate decides; 1: wait for every display refresh.
    static int VSyncCount() { return _vSyncCount; }
    static void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : count; }

    // A frame longer than this (seconds) is counted as this long, so a stall (a breakpoint, a
    // suspended phone) does not throw every unit across the map in one step.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    static void BeginFrame(float unscaledDeltaTime);
    // Back to the start of the run (tests).
    static void Reset();

  private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline float _time = 0.0f;
    static inline float _unscaledTime = 0.0f;
    static inline float _timeScale = 1.0f;
    static inline int _frameCount = 0;
    static inline int _stepsPerFrame = 1;
    static inline int _targetFrameRate = -1;
    static inline int _vSyncCount = 1;
};

}  // namespace Engine
