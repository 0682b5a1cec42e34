#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/PlayedLevel.h"
#include "bench/WinningSwipes.h"
#include "engine/Platform/Application.h"

namespace {

using Bench::UnitsOnMap;
using Bench::WinningPlay;
using Bench::WinningSwipes;

constexpr int kTimedFrames = 120;
// A level that is not over after this long is not being won.
constexpr int kPlayFrameLimit = 60 * 120;

// The units on the map in each frame of the level's win, until the frame that ends it.
std::vector<std::size_t> UnitsPerFrame(std::int32_t level, std::string& failure) {
    std::vector<std::size_t> units;
    WinningPlay play(level, WinningSwipes()[level - 1]);
    if (!play.Loaded()) {
        failure = "the main scene did not load level " + std::to_string(level);
        return units;
    }
    while (!play.Ended() && play.Frames() < kPlayFrameLimit) {
        units.push_back(UnitsOnMap());
        play.Advance();
    }
    if (!play.Won()) {
        failure = "level " + std::to_string(level) + " was not won by its winning swipes";
    }
    return units;
}

// The first frame of the stretch of `kTimedFrames` frames with the most units walking in all.
int BusiestStretch(const std::vector<std::size_t>& units) {
    std::size_t inStretch = 0;
    std::size_t most = 0;
    int busiest = 0;
    for (std::size_t frame = 0; frame < units.size(); ++frame) {
        inStretch += units[frame];
        if (frame >= kTimedFrames) {
            inStretch -= units[frame - kTimedFrames];
        }
        if (frame + 1 >= kTimedFrames && inStretch > most) {
            most = inStretch;
            busiest = static_cast<int>(frame + 1 - kTimedFrames);
        }
    }
    return busiest;
}

// One shipped level at its busiest: the level is won once to find the stretch of frames with the most
// units walking, then played afresh to that stretch, whose frames are timed: the game's whole frame
// but drawing, swipes and all. Fails when the level is not won, when a timed frame allocates, or when
// the second play does not go through the same frames as the first.
void LevelFrame(benchmark::State& state) {
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    const auto level = static_cast<std::int32_t>(state.range(0));
    std::string failure;
    const std::vector<std::size_t> units = UnitsPerFrame(level, failure);
    std::uint64_t allocations = 0;
    int start = 0;
    if (failure.empty() && units.size() < kTimedFrames) {
        failure = "level " + std::to_string(level) + " is won in fewer frames than are timed";
    } else if (failure.empty()) {
        start = BusiestStretch(units);
        WinningPlay play(level, WinningSwipes()[level - 1]);
        // A first attempt through the stretch, then the restart button: the attempt timed is the
        // player's second, in a game that has already filled its pools.
        while (play.Loaded() && play.Frames() < start + kTimedFrames) {
            play.Advance();
        }
        play.Restart();
        while (play.Loaded() && play.Frames() < start) {
            play.Advance();
        }
        const std::size_t unitsAtStart = UnitsOnMap();
        const std::uint64_t before = Bench::AllocationCount();
        for (auto _ : state) {
            play.Advance();
        }
        allocations = Bench::AllocationCount() - before;
        const auto end = static_cast<std::size_t>(play.Frames());
        if (!play.Loaded() || unitsAtStart != units[start] || end >= units.size() ||
            UnitsOnMap() != units[end]) {
            failure =
                "the second play of level " + std::to_string(level) + " went another way than the first";
        }
    }
    state.counters["units"] = failure.empty() ? static_cast<double>(units[start]) : 0.0;
    state.counters["from_second"] = static_cast<double>(start) / 60.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(kTimedFrames);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
    } else if (allocations != 0) {
        state.SkipWithError(("a frame of level " + std::to_string(level) + " allocated " +
                             std::to_string(allocations) + " times")
                                .c_str());
    }
}
BENCHMARK(LevelFrame)->DenseRange(1, static_cast<int>(WinningSwipes().size()))->Iterations(kTimedFrames);

}  // namespace
