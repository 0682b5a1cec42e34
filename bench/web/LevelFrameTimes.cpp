// One shipped level won the way the level check finds it, every frame of play timed: the game's
// whole frame but drawing. The same program is built natively and as WebAssembly (run under
// Node), so the two figures compare the same frames of the same level.
//
//   lamplight_level_frames [LEVEL] [ASSETS]   (level 1 and the project's assets by default)

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/PlayedLevel.h"
#include "bench/WinningSwipes.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"

namespace {

// The first second of each play is left out: the pools fill. The level is played twice, and both
// plays are reported: the first is what a player's first attempt meets; in WebAssembly the engine
// compiles the code it runs most a second time, optimised, in the background, and a whole level of
// frames takes only some tens of milliseconds, less than that compilation, so the first play mostly
// shows the unoptimised code and the compiler's pauses, and the second the code as it runs from then on.
constexpr int kWarmUpFrames = 60;
// A level that is not over after this long is not being won.
constexpr int kPlayFrameLimit = 60 * 120;

double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

// Plays the level to its end, timing every frame after the first second, in microseconds, sorted.
std::vector<double> TimedPlay(Bench::WinningPlay& play) {
    std::vector<double> micros;
    while (!play.Ended() && play.Frames() < kPlayFrameLimit) {
        const auto start = std::chrono::steady_clock::now();
        play.Advance();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (play.Frames() > kWarmUpFrames) {
            micros.push_back(took.count());
        }
    }
    std::sort(micros.begin(), micros.end());
    return micros;
}

void Report(int level, const char* which, const std::vector<double>& micros) {
    std::printf(
        "level %d, %s: %zu frames after the first second: median %.1f us, p90 %.1f us, p99 %.1f us, "
        "max %.1f us\n",
        level, which, micros.size(), Percentile(micros, 0.5), Percentile(micros, 0.9),
        Percentile(micros, 0.99), micros.back());
}

}  // namespace

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : 1;
    const int levels = static_cast<int>(Bench::WinningSwipes().size());
    if (level < 1 || level > levels) {
        std::fprintf(stderr, "level must be 1 to %d, not \"%s\"\n", levels, argv[1]);
        return 2;
    }
    Engine::Application::SetAssetsPath(argc > 2 ? argv[2] : LAMPLIGHT_ASSETS_DIR);
    // Frames are not drawn, so no picture or sound loader is registered; the store's complaints
    // about them are kept, not printed, and shown only when the level is not won.
    Engine::LogCapture log;

    Bench::WinningPlay play(level, Bench::WinningSwipes()[level - 1]);
    if (!play.Loaded()) {
        std::fprintf(stderr, "the game did not load level %d\n", level);
        return 1;
    }
    const std::vector<double> first = TimedPlay(play);
    const bool firstWon = play.Won();
    play.Restart();
    const std::vector<double> second = TimedPlay(play);
    if (!firstWon || !play.Won() || first.empty() || second.empty()) {
        std::fprintf(stderr, "level %d was not won by its winning swipes; the game logged:\n", level);
        for (const Engine::LogEntry& entry : log.Entries()) {
            std::fprintf(stderr, "  %s\n", entry.Message.c_str());
        }
        return 1;
    }
    Report(level, "first play", first);
    Report(level, "second play", second);
    return 0;
}
