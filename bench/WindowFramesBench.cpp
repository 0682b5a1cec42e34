#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/PlayedLevel.h"
#include "bench/WinningSwipes.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/SceneDrawListBuilder.h"
#include "engine/Scene/Frame.h"
#include "engine/UI/CanvasDrawListBuilder.h"
#include "platform/sdl/SdlFont.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bench::WinningPlay;
using Bench::WinningSwipes;

constexpr int kPlayFrameLimit = 60 * 120;
// After the win: the level-complete window opens, the rate window over it, the confetti flies.
constexpr int kWindowFrames = 5 * 60;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The picture of frames as the desktop game paints them (draw lists of the scene and the UI,
// painted by SDL's software renderer), the slowest frame and the allocations of the whole process
// counted from when counting starts.
class PictureFrames {
  public:
    PictureFrames(Platform::SdlRenderer& renderer, const Platform::SdlFont& font)
        : _renderer(renderer), _font(font) {}

    void StartCounting() {
        _counting = true;
        _glyphsBefore = _font.RasterisedCount();
        _texturesBefore = _renderer.CachedTextures();
    }

    void Run(float deltaTime) {
        Engine::Frame::Run(deltaTime);
        const std::uint64_t allocationsBefore = Bench::AllocationCount();
        const Clock::time_point start = Clock::now();
        const Engine::Camera* camera = Engine::Camera::Main();
        _list.Clear(camera != nullptr ? camera->BackgroundColor() : Engine::Color::Black());
        if (camera != nullptr) {
            _scene.Build(*camera, _list);
        }
        Engine::CanvasDrawListBuilder::Build(_list);
        const Clock::time_point built = Clock::now();
        _renderer.Draw(_list);
        _renderer.Present();
        const Clock::time_point drawn = Clock::now();
        if (!_counting) {
            return;
        }
        const std::uint64_t allocations = Bench::AllocationCount() - allocationsBefore;
        if (Milliseconds(drawn - start) > PictureMs) {
            PictureMs = Milliseconds(drawn - start);
            ListsMs = Milliseconds(built - start);
            DrawingMs = Milliseconds(drawn - built);
        }
        Allocations += allocations;
        AllocatingFrames += allocations != 0 ? 1 : 0;
    }

    int GlyphsRasterised() const { return _font.RasterisedCount() - _glyphsBefore; }
    int TexturesUploaded() const { return static_cast<int>(_renderer.CachedTextures() - _texturesBefore); }

    double PictureMs = 0.0;  // the slowest frame's draw lists and drawing
    double ListsMs = 0.0;    // of that frame
    double DrawingMs = 0.0;
    std::uint64_t Allocations = 0;
    int AllocatingFrames = 0;

  private:
    Platform::SdlRenderer& _renderer;
    const Platform::SdlFont& _font;
    Engine::SceneDrawListBuilder _scene;
    Engine::DrawList _list;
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
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    Engine::Input::Reset();
    const int width = Platform::SdlWindow::kDefaultWidth * scale;
    const int height = Platform::SdlWindow::kDefaultHeight * scale;
    Engine::Screen::SetSize(width, height);
    std::string error;
    std::unique_ptr<Platform::SdlWindow> screen = Platform::SdlWindow::OpenHeadless(width, height, error);
    if (screen == nullptr) {
        state.SkipWithError(("no software renderer: " + error).c_str());
        return;
    }
    const std::unique_ptr<Platform::SdlFont> font = Platform::SdlFont::OpenForGame("");
    if (font == nullptr) {
        state.SkipWithError("no font: the windows' texts are what is measured");
        return;
    }
    PictureFrames frames(screen->Renderer(), *font);
    std::string failure;
    int loadGlyphs = 0;
    for (auto _ : state) {
        WinningPlay play(level, WinningSwipes()[level - 1],
                         [&frames](float deltaTime) { frames.Run(deltaTime); });
        loadGlyphs = font->RasterisedCount();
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
    Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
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
