#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bench/PaintedFrames.h"
#include "bench/PlayedLevel.h"
#include "bench/WinningSwipes.h"

namespace {

using Bench::PaintedFrame;
using Bench::PaintedScreen;
using Bench::TimedPart;
using Bench::WinningPlay;
using Bench::WinningSwipes;

// A level that is not over after this long is not being won; after the win, its window opens and
// the confetti flies for a few seconds.
constexpr int kPlayFrameLimit = 60 * 120;
constexpr int kFramesAfterTheEnd = 5 * 60;

// The worst of a stretch of frames: the slowest game frame, draw-list building and drawing, and the
// allocations each part made in the whole process.
struct FrameStats {
    double SimulationMs = 0.0;
    double ListsMs = 0.0;
    double DrawingMs = 0.0;
    double PictureMs = 0.0;  // draw lists and drawing of one frame together
    std::uint64_t SimulationAllocations = 0;
    std::uint64_t PictureAllocations = 0;
    int SimulationAllocatingFrames = 0;
    int Frames = 0;
    std::size_t SceneTriangles = 0;  // the busiest frame's triangles of the map, before the UI

    void Add(const PaintedFrame& frame) {
        SceneTriangles = std::max(SceneTriangles, frame.SceneTriangles);
        SimulationMs = std::max(SimulationMs, frame.Simulation.Ms);
        ListsMs = std::max(ListsMs, frame.Lists.Ms);
        DrawingMs = std::max(DrawingMs, frame.Drawing.Ms);
        PictureMs = std::max(PictureMs, frame.Lists.Ms + frame.Drawing.Ms);
        SimulationAllocations += frame.Simulation.Allocations;
        PictureAllocations += frame.Lists.Allocations + frame.Drawing.Allocations;
        SimulationAllocatingFrames += frame.Simulation.Allocations != 0 ? 1 : 0;
        ++Frames;
    }
};

// The painted frames of a play, each counted into the stretch of play it belongs to.
class MeasuredFrames {
  public:
    explicit MeasuredFrames(PaintedScreen& screen) : _screen(screen) {}

    // Where the frames run next are counted.
    void CountInto(FrameStats& stats) { _stats = &stats; }

    // Runs `beforeFrame` (a button the player pressed) as part of the next frame.
    template <class F>
    void RunFrameAfter(F&& beforeFrame, WinningPlay& play) {
        _pressed = Bench::Timed(beforeFrame);
        play.Advance();
    }

    void Run(float deltaTime) {
        PaintedFrame frame = _screen.Run(deltaTime);
        frame.Simulation.Ms += _pressed.Ms;
        frame.Simulation.Allocations += _pressed.Allocations;
        if (_stats != nullptr) {
            _stats->Add(frame);
        }
        _pressed = TimedPart();
    }

  private:
    PaintedScreen& _screen;
    FrameStats* _stats = nullptr;
    TimedPart _pressed;
};

// Plays until the level ends, then on while its window opens.
bool PlayToTheWindow(WinningPlay& play) {
    while (!play.Ended() && play.Frames() < kPlayFrameLimit) {
        play.Advance();
    }
    const bool won = play.Won();
    for (int frame = 0; frame < kFramesAfterTheEnd; ++frame) {
        play.Advance();
    }
    return won;
}

// One shipped level played as a player meets it, every frame drawn through SDL's software renderer
// on a screen of 540 × 1170 or, at scale 2, 1080 × 2340: loaded afresh, won at the first attempt,
// its window opening; then the restart button (the level start) and a second attempt, won as well.
// Reports the slowest frame's simulation, draw lists and drawing (ms), and the allocations of the
// whole process in each stretch. The frames of a first play count only when nothing has played
// before in the process: bench/every_frame.sh runs each case in a process of its own.
void EveryFrame(benchmark::State& state) {
    const auto level = static_cast<std::int32_t>(state.range(0));
    const auto scale = static_cast<int>(state.range(1));
    PaintedScreen screen(scale);
    if (!screen.Error().empty()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    MeasuredFrames frames(screen);
    FrameStats loading;
    FrameStats first;
    FrameStats start;
    FrameStats second;
    std::string failure;
    std::uint64_t loadAllocations = 0;
    for (auto _ : state) {
        frames.CountInto(loading);
        const std::uint64_t beforeLoad = Bench::AllocationCount();
        WinningPlay play(level, WinningSwipes()[level - 1],
                         [&frames](float deltaTime) { frames.Run(deltaTime); });
        loadAllocations = Bench::AllocationCount() - beforeLoad;
        if (!play.Loaded()) {
            failure = "the main scene did not load level " + std::to_string(level);
            break;
        }
        frames.CountInto(first);
        if (!PlayToTheWindow(play)) {
            failure = "the first attempt at level " + std::to_string(level) + " was not won";
            break;
        }
        frames.CountInto(start);
        frames.RunFrameAfter([&play] { play.Restart(); }, play);
        frames.CountInto(second);
        if (!PlayToTheWindow(play)) {
            failure = "the second attempt at level " + std::to_string(level) + " was not won";
        }
    }
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const auto slowest = [&](double FrameStats::*part) {
        return std::max({first.*part, second.*part, start.*part});
    };
    state.counters["load_allocs"] = static_cast<double>(loadAllocations);
    state.counters["start_sim_ms"] = start.SimulationMs;
    state.counters["start_allocs"] = static_cast<double>(start.SimulationAllocations);
    state.counters["sim_ms"] = std::max(first.SimulationMs, second.SimulationMs);
    state.counters["lists_ms"] = slowest(&FrameStats::ListsMs);
    state.counters["draw_ms"] = slowest(&FrameStats::DrawingMs);
    state.counters["picture_ms"] = slowest(&FrameStats::PictureMs);
    // The game's frames, the first attempt's and the second's; the picture's, per frame of play.
    state.counters["sim_allocs1"] = static_cast<double>(first.SimulationAllocations);
    state.counters["sim_alloc_frames1"] = first.SimulationAllocatingFrames;
    state.counters["sim_allocs2"] = static_cast<double>(second.SimulationAllocations);
    state.counters["picture_allocs_per_frame"] =
        static_cast<double>(first.PictureAllocations + second.PictureAllocations) /
        static_cast<double>(std::max(first.Frames + second.Frames, 1));
    state.counters["scene_tris"] =
        static_cast<double>(std::max({first.SceneTriangles, second.SceneTriangles, start.SceneTriangles}));
    state.counters["frames"] = first.Frames + second.Frames + start.Frames;
}
BENCHMARK(EveryFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(1, static_cast<int>(WinningSwipes().size()), 1), {1, 2}})
    ->ArgNames({"level", "scale"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
