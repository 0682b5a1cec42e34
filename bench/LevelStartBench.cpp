#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/PlayedLevel.h"
#include "bench/WinningSwipes.h"
#include "engine/Platform/Application.h"

namespace {

using Bench::WinningPlay;
using Bench::WinningSwipes;

// Frames of play before each restart: the units are out, roads lit and the path grown, as when a
// player gives up part of the way through.
constexpr int kFramesBeforeRestart = 240;

// The restart button's frame on one shipped level, timed over many restarts: the restart itself
// (the map copied afresh from its template, its houses registered) and the frame that follows it (the
// old map removed, the new one woken). The frames of play between restarts are not timed.
void LevelStart(benchmark::State& state) {
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    const auto level = static_cast<std::int32_t>(state.range(0));
    WinningPlay play(level, WinningSwipes()[level - 1]);
    if (!play.Loaded()) {
        state.SkipWithError(("the main scene did not load level " + std::to_string(level)).c_str());
        return;
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (!play.Ended() && play.Frames() < kFramesBeforeRestart) {
            play.Advance();
        }
        const std::uint64_t before = Bench::AllocationCount();
        state.ResumeTiming();
        play.Restart();
        play.Advance();
        state.PauseTiming();
        allocations += Bench::AllocationCount() - before;
        state.ResumeTiming();
    }
    state.counters["allocs"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(LevelStart)
    ->DenseRange(1, static_cast<int>(WinningSwipes().size()))
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
