#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bench/AllocationCounter.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "engine/UI/CanvasDrawListBuilder.h"
#include "game/MainScene.h"
#include "game/Model/GameModel.h"
#include "game/Model/LoaderModel.h"
#include "game/Model/MapModel.h"
#include "game/Model/SwipeType.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"
#include "platform/sdl/SdlFont.h"

namespace {

using Korvel::Model::Models;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLoadingFrameLimit = 120;
constexpr int kWalkFrameLimit = 60 * 60;
constexpr int kWarmUpFrames = 30;
// Larger than any label of level 1 in the game window, in pixels.
constexpr int kLargestLabelPixels = 64;

Game::View::Path::PathView* MapPath() {
    auto map = Models::Get<Game::Model::MapModel>();
    Game::View::MapView* view = map != nullptr ? map->View() : nullptr;
    return view != nullptr ? view->Path() : nullptr;
}

// The UI layer of a frame of level 1 in the game window (540 × 1170) with DejaVu Sans: the HUD (level
// title, progress bar, restart button) and the houses' count labels. Argument 0: while the path waits
// at the first junction for the player's swipe; 1: after the winning swipe, while the units walk
// into the houses and their counts change. The game's frames run untimed between the timed builds.
// Fails if a warm build allocates.
void CanvasDrawList(benchmark::State& state) {
    Engine::MemoryKeyValueStore store;
    Engine::KeyValueStore* previousStore = Engine::KeyValueStore::SetCurrent(&store);
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    Engine::Input::Reset();
    Engine::Screen::SetSize(540, 1170);
    std::unique_ptr<Platform::SdlFont> font = Platform::SdlFont::OpenForGame("");

    std::string failure;
    std::uint64_t allocations = 0;
    Engine::DrawList list;
    auto build = [&list] {
        list.Clear(Engine::Color::Black());
        Engine::CanvasDrawListBuilder::Build(list);
    };
    bool waiting = false;
    if (font != nullptr && Game::MainScene::Load() != nullptr) {
        for (int frame = 0; frame < kLoadingFrameLimit + kWalkFrameLimit && !waiting; ++frame) {
            Engine::Frame::Run(kFrame);
            auto loader = Models::Get<Game::Model::LoaderModel>();
            const Game::View::Path::PathView* path = MapPath();
            waiting = loader != nullptr && loader->State() == Game::Model::LoaderState::Finished &&
                      path != nullptr && path->PathState() == Game::View::Path::PathState::Stopped &&
                      path->CurrentPathPoint() != nullptr;
        }
    }
    if (font == nullptr) {
        failure = "the default font did not open";
    } else if (!waiting) {
        failure = "level 1 never waited at its first junction";
    } else {
        // Every digit a count can show, at every size a label of this screen uses, as a longer game
        // would have made them already: the timed frames measure warm glyphs.
        for (const char32_t c : std::u32string_view(U"0123456789/")) {
            for (int size = 1; size <= kLargestLabelPixels; ++size) {
                font->GetGlyph(c, size);
            }
        }
        if (state.range(0) == 1) {
            Models::Get<Game::Model::GameModel>()->Swipe(Game::Model::SwipeType::Forward);
        }
        for (int warmUp = 0; warmUp < kWarmUpFrames; ++warmUp) {
            Engine::Frame::Run(kFrame);
            build();
        }
        for (auto _ : state) {
            state.PauseTiming();
            Engine::Frame::Run(kFrame);
            state.ResumeTiming();
            const std::uint64_t before = Bench::AllocationCount();
            build();
            allocations += Bench::AllocationCount() - before;
        }
    }
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    state.counters["commands"] = static_cast<double>(list.Commands().size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));

    Game::MainScene::Unload();
    font.reset();
    Engine::Input::Reset();
    Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
    Engine::KeyValueStore::SetCurrent(previousStore);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
    } else if (allocations != 0) {
        state.SkipWithError(("a warm UI draw list allocated: " + std::to_string(allocations)).c_str());
    }
}
BENCHMARK(CanvasDrawList)->Arg(0)->Arg(1)->Iterations(240)->Unit(benchmark::kMicrosecond);

}  // namespace
