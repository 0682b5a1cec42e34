#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/PaintedFrames.h"
#include "bench/PlayedLevel.h"
#include "bench/WinningSwipes.h"
#include "platform/sdl/SdlFont.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using Bench::PaintedFrame;
using Bench::PaintedScreen;
using Bench::WinningPlay;
using Bench::WinningSwipes;

constexpr int kPlayFrameLimit = 60 * 120;
// After the win: the level-complete window opens, the rate window over it, the confetti flies.
constexpr int kWindowFrames = 5 * 60;

// The pictures of the frames after counting starts: the slowest, and the allocations of the whole
// process while they were built and painted; the glyphs and textures made for them.
class PictureFrames {
  public:
    explicit PictureFrames(PaintedScreen& screen) : _screen(screen) {}

    void StartCounting() {
        _counting = true;
        _glyphsBefore = _screen.Font().RasterisedCount();
        _texturesBefore = _screen.Renderer().CachedTextures();
    }

    void Run(float deltaTime) {
        const PaintedFrame frame = _screen.Run(deltaTime);
        if (!_counting) {
            return;
        }
        const std::uint64_t allocations = frame.Lists.Allocations + frame.Drawing.Allocations;
        if (frame.Lists.Ms + frame.Drawing.Ms > PictureMs) {
            PictureMs = frame.Lists.Ms + frame.Drawing.Ms;
            ListsMs = frame.Lists.Ms;
            DrawingMs = frame.Drawing.Ms;
        }
        Allocations += allocations;
        AllocatingFrames += allocations != 0 ? 1 : 0;
    }

    int GlyphsRasterised() const { return _screen.Font().RasterisedCount() - _glyphsBefore; }
    int TexturesUploaded() const {
        return static_cast<int>(_screen.Renderer().CachedTextures() - _texturesBefore);
    }

    double PictureMs = 0.0;  // the slowest frame's draw lists and drawing
    double ListsMs = 0.0;    // of that frame
    double DrawingMs = 0.0;
    std::uint64_t Allocations = 0;
    int AllocatingFrames = 0;

  private:
    PaintedScreen& _screen;
    bool _counting = false;
    int _glyphsBefore = 0;
    std::size_t _texturesBefore = 0;
};

// The first appearance of a level's result windows, as a new player meets them: a shipped level
// loaded afresh and won at the first attempt, then the five seconds after the win, when the
// level-complete window opens (and the rate window over it), every frame painted by SDL's software
// renderer at 540 × 1170 (scale 1) or 1080 × 2340 (scale 2). Reports the slowest of those frames'
// pictures (`window_ms`, and its `lists_ms` and `draw_ms`), the allocations of the whole process in
// them (`window_allocs`, in `alloc_frames` frames), the glyphs rasterised and the textures uploaded
// for the first time meanwhile, and the glyphs loading rasterised (`load_glyphs`). A first
// appearance is one only in a fresh process: run each case in a process of its own.
void WindowFrames(benchmark::State& state) {
    const auto level = static_cast<std::int32_t>(state.range(0));
    const auto scale = static_cast<int>(state.range(1));
    PaintedScreen screen(scale);
    if (!screen.Error().empty()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    PictureFrames frames(screen);
    std::string failure;
    int loadGlyphs = 0;
    for (auto _ : state) {
        WinningPlay play(level, WinningSwipes()[level - 1],
                         [&frames](float deltaTime) { frames.Run(deltaTime); });
        loadGlyphs = screen.Font().RasterisedCount();
        if (!play.Loaded()) {
            failure = "the main scene did not load level " + std::to_string(level);
            break;
        }
        while (!play.Ended() && play.Frames() < kPlayFrameLimit) {
            play.Advance();
        }
        if (!play.Won()) {
            failure = "the first attempt at level " + std::to_string(level) + " was not won";
            break;
        }
        frames.StartCounting();
        for (int frame = 0; frame < kWindowFrames; ++frame) {
            play.Advance();
        }
    }
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    state.counters["window_ms"] = frames.PictureMs;
    state.counters["lists_ms"] = frames.ListsMs;
    state.counters["draw_ms"] = frames.DrawingMs;
    state.counters["window_allocs"] = static_cast<double>(frames.Allocations);
    state.counters["alloc_frames"] = frames.AllocatingFrames;
    state.counters["glyphs"] = frames.GlyphsRasterised();
    state.counters["uploads"] = frames.TexturesUploaded();
    state.counters["load_glyphs"] = loadGlyphs;
}

BENCHMARK(WindowFrames)
    ->ArgsProduct({benchmark::CreateDenseRange(1, static_cast<int>(WinningSwipes().size()), 1), {1, 2}})
    ->ArgNames({"level", "scale"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
