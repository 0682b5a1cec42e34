#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/SceneDrawListBuilder.h"

namespace Platform {
class SdlFont;
class SdlRenderer;
class SdlWindow;
}  // namespace Platform

namespace Bench {

// One part of a frame: how long it took and how often the whole process allocated meanwhile.
struct TimedPart {
    double Ms = 0.0;
    std::uint64_t Allocations = 0;
};

// Runs `part` once, timed, counting the allocations the whole process made meanwhile.
template <class F>
TimedPart Timed(F&& part) {
    using Clock = std::chrono::steady_clock;
    const std::uint64_t allocationsBefore = AllocationCount();
    const Clock::time_point start = Clock::now();
    part();
    const Clock::time_point end = Clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            AllocationCount() - allocationsBefore};
}

// A frame as the desktop game runs it, in its three parts.
struct PaintedFrame {
    TimedPart Simulation;            // the game's frame
    TimedPart Lists;                 // the draw lists of the scene and the UI
    TimedPart Drawing;               // painted by SDL's software renderer and presented
    std::size_t SceneTriangles = 0;  // of the map, after culling, before the UI
};

// The game's screen as a player's phone shows it, headless: 540 × 1170, or 1080 × 2340 at scale 2,
// painted by SDL's software renderer, with the game's assets and its font. Restores the reference
// screen size when it goes.
class PaintedScreen {
  public:
    // Empty `Error()` when the screen opened.
    explicit PaintedScreen(int scale);
    ~PaintedScreen();
    PaintedScreen(const PaintedScreen&) = delete;
    PaintedScreen& operator=(const PaintedScreen&) = delete;

    const std::string& Error() const { return _error; }
    const Platform::SdlFont& Font() const { return *_font; }
    Platform::SdlRenderer& Renderer();

    // Runs one whole frame: the game's, its draw lists, its painting.
    PaintedFrame Run(float deltaTime);

  private:
    std::string _error;
    std::unique_ptr<Platform::SdlWindow> _window;
    std::unique_ptr<Platform::SdlFont> _font;
    Engine::SceneDrawListBuilder _scene;
    Engine::DrawList _list;
};

}  // namespace Bench
