#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/PlayedLevel.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/MainScene.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/SwipeType.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"

namespace {

using Bench::kFrame;
using Bench::LoadAt;
using Bench::MapPath;
using Bench::Swipe;
using Game::Model::SwipeType;
using Game::View::Path::PathState;
using Korvel::Model::Models;

// The level with the most units to send (its source sends 24 fast runners) and its winning swipes,
// as the level check finds them.
constexpr std::int32_t kLevel = 5;
constexpr SwipeType kWinningSwipes[] = {SwipeType::Left, SwipeType::Right};
constexpr int kPlayFrameLimit = 60 * 60;
// After the last runner is out: frames that settle the physics buffers, then the frames timed.
constexpr int kWarmUpFrames = 10;
constexpr int kTimedFrames = 120;

std::shared_ptr<Game::Model::House::HouseModel> SourceHouse() {
    auto houses = Models::Get<Game::Model::House::HouseContainer>();
    if (houses == nullptr) {
        return nullptr;
    }
    for (const auto& house : houses->All) {
        if (house->HouseParam().ActiveOnStart) {
            return house;
        }
    }
    return nullptr;
}

std::size_t UnitsOnMap() {
    auto units = Models::Get<Game::Model::Unit::UnitContainer>();
    return units != nullptr ? units->All.size() : 0;
}

// The largest shipped level, as the player wins it: the game loads on level 5, the source sends its
// 24 runners and the player swipes its winning way at each junction. Once the last runner is out and
// the path moves, every unit walks the road until the first reaches the lake some 150 frames later;
// the measurement fits inside that stretch, so each repetition plays the level afresh. A timed frame
// is the game's whole frame but drawing. Fails if a frame allocates or the stretch is left.
void LevelFrame(benchmark::State& state) {
    Engine::MemoryKeyValueStore store;
    Engine::KeyValueStore* previousStore = Engine::KeyValueStore::SetCurrent(&store);
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    Engine::Input::Reset();

    std::string failure;
    std::size_t unitsAtStart = 0;
    std::uint64_t allocations = 0;
    if (!LoadAt(kLevel) || SourceHouse() == nullptr) {
        failure = "the main scene did not load level " + std::to_string(kLevel);
    } else {
        const auto source = SourceHouse();
        Game::View::Path::PathView* path = MapPath();
        std::size_t swipes = 0;
        for (int frame = 0; frame < kPlayFrameLimit; ++frame) {
            if (source->Health() == 0 && swipes == std::size(kWinningSwipes) &&
                path->PathState() == PathState::Move) {
                break;
            }
            if (path->PathState() == PathState::Stopped && path->CurrentPathPoint() != nullptr &&
                swipes < std::size(kWinningSwipes)) {
                Swipe(kWinningSwipes[swipes++]);
            } else {
                Engine::Frame::Run(kFrame);
            }
        }
        for (int warmUp = 0; warmUp < kWarmUpFrames; ++warmUp) {
            Engine::Frame::Run(kFrame);
        }
        unitsAtStart = UnitsOnMap();
        if (source->Health() != 0 || path->PathState() != PathState::Move) {
            failure = "the source never sent its last unit along the winning way";
        } else {
            const std::uint64_t before = Bench::AllocationCount();
            for (auto _ : state) {
                Engine::Frame::Run(kFrame);
            }
            allocations = Bench::AllocationCount() - before;
            if (UnitsOnMap() != unitsAtStart || path->PathState() != PathState::Move) {
                failure = "units left the road during the measurement: " + std::to_string(unitsAtStart) +
                          " walking at the start, " + std::to_string(UnitsOnMap()) + " at the end";
            }
        }
    }
    state.counters["units"] = static_cast<double>(unitsAtStart);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));

    Game::MainScene::Unload();
    Engine::Input::Reset();
    Engine::KeyValueStore::SetCurrent(previousStore);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
    } else if (allocations != 0) {
        state.SkipWithError(("a level frame allocated: " + std::to_string(allocations)).c_str());
    }
}
BENCHMARK(LevelFrame)->Iterations(kTimedFrames);

}  // namespace
