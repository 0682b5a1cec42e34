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

// A level that is not over after this long is not being won; after the win, its window opens and
// the confetti flies for a few seconds.
constexpr int kPlayFrameLimit = 60 * 120;
constexpr int kFramesAfterTheEnd = 5 * 60;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One part of a frame: how long it took and how often the whole process allocated meanwhile.
struct PartOfAFrame {
    double Ms = 0.0;
    std::uint64_t Allocations = 0;
};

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

    void Add(PartOfAFrame simulation, PartOfAFrame lists, PartOfAFrame drawing, std::size_t sceneTriangles) {
        SceneTriangles = std::max(SceneTriangles, sceneTriangles);
        SimulationMs = std::max(SimulationMs, simulation.Ms);
        ListsMs = std::max(ListsMs, lists.Ms);
        DrawingMs = std::max(DrawingMs, drawing.Ms);
        PictureMs = std::max(PictureMs, lists.Ms + drawing.Ms);
        SimulationAllocations += simulation.Allocations;
        PictureAllocations += lists.Allocations + drawing.Allocations;
        SimulationAllocatingFrames += simulation.Allocations != 0 ? 1 : 0;
        ++Frames;
    }
};

// The frame as the desktop game runs it: the game's frame, then the draw list of the scene and the
// UI, painted by SDL's software renderer; each part timed, and the whole frame's allocations counted.
class MeasuredFrames {
  public:
    explicit MeasuredFrames(Platform::SdlRenderer& renderer) : _renderer(renderer) {}

    // Where the frames run next are counted.
    void CountInto(FrameStats& stats) { _stats = &stats; }

    // Runs `beforeFrame` (a button the player pressed) as part of the next frame.
    template <class F>
    void RunFrameAfter(F&& beforeFrame, WinningPlay& play) {
        const PartOfAFrame pressed = Measured(beforeFrame);
        _pendingMs = pressed.Ms;
        _pendingAllocations = pressed.Allocations;
        play.Advance();
    }

    void Run(float deltaTime) {
        PartOfAFrame simulation = Measured([deltaTime] { Engine::Frame::Run(deltaTime); });
        simulation.Ms += _pendingMs;
        simulation.Allocations += _pendingAllocations;
        std::size_t sceneTriangles = 0;
        const PartOfAFrame lists = Measured([this, &sceneTriangles] {
            const Engine::Camera* camera = Engine::Camera::Main();
            _list.Clear(camera != nullptr ? camera->BackgroundColor() : Engine::Color::Black());
            if (camera != nullptr) {
                _scene.Build(*camera, _list);
            }
            sceneTriangles = _list.TriangleCount();
            Engine::CanvasDrawListBuilder::Build(_list);
        });
        const PartOfAFrame drawing = Measured([this] {
            _renderer.Draw(_list);
            _renderer.Present();
        });
        if (_stats != nullptr) {
            _stats->Add(simulation, lists, drawing, sceneTriangles);
        }
        _pendingMs = 0.0;
        _pendingAllocations = 0;
    }

  private:
    template <class F>
    static PartOfAFrame Measured(F&& part) {
        const std::uint64_t allocationsBefore = Bench::AllocationCount();
        const Clock::time_point start = Clock::now();
        part();
        const Clock::time_point end = Clock::now();
        return {Milliseconds(end - start), Bench::AllocationCount() - allocationsBefore};
    }

    Platform::SdlRenderer& _renderer;
    Engine::SceneDrawListBuilder _scene;
    Engine::DrawList _list;
    FrameStats* _stats = nullptr;
    double _pendingMs = 0.0;
    std::uint64_t _pendingAllocations = 0;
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
    // The texts in the game's font, as the game shows them.
    const std::unique_ptr<Platform::SdlFont> font = Platform::SdlFont::OpenForGame("");
    MeasuredFrames frames(screen->Renderer());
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
    Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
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
