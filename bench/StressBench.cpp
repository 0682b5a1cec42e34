#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/levelgen/LevelSource.h"
#include "app/levelgen/MapWriter.h"
#include "bench/AllocationCounter.h"
#include "bench/PlayedLevel.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Balance/GameBalance.h"
#include "game/MainScene.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/View/Path/PathView.h"
#include "game/View/UnitView.h"
#include "korvel/Model/Models.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Game::View::Path::PathState;
using Korvel::Model::Models;

// The stress level. An energy source sends the whole crowd up a short spur onto a loop of road that
// fills a square `side` tiles wide: along the bottom row, up and down the rows in a serpentine, and
// back down the left column to where the spur joins. The loop (side² tiles long: 3,844 on the stress
// map of 62, 14,400 on the wide map of 120) is longer than the largest crowd sent onto it (5,000 units
// at the game's spacing of about 0.65 tiles, some 3,250 tiles, on the stress map; 10,000 units, the
// most a source sends, some 6,500 tiles, on the wide one), so the leader stays behind the last of its
// followers and never runs into them. The path goes round twice, further than the leader walks while the
// benchmark runs, and then ends on a spot of its own off the loop: the leader stops the path the first time
// it reaches the point the path ends on, so that point must not be one it passes on every lap. Eleven goal
// houses of the kinds that let units through (simple, energy, plain) stand on the loop and count the crowd as
// it passes (a simple house counts the first and then fills by itself); none can fill (the count that
// completes them is more than the crowd gives), so the level plays on.
// The level is built as the level generator's own description (a wide map and a crowd of 10,000 go
// beyond what a designer's level source may say), turned into a map and house rows by the generator,
// and played by the real game from an assets folder laid over the shipped one.
constexpr int kStressSide = 62;
constexpr int kWideSide = 120;
constexpr int kLaps = 2;
constexpr int kGoalMax = 1000000;
// A send is tried at every frame; the spacing to the unit before decides when one goes.
constexpr double kSendEvery = 0.02;

struct GoalSpot {
    LevelGen::HouseKind Kind;
    int X;
    int Z;
};
// On the bottom row and on the first rows of the serpentine: ground that even the smallest crowd
// covers while it is timed.
constexpr GoalSpot kGoals[] = {
    {LevelGen::HouseKind::Simple, 6, 0},  {LevelGen::HouseKind::Energy, 16, 0},
    {LevelGen::HouseKind::None, 26, 0},   {LevelGen::HouseKind::Simple, 36, 0},
    {LevelGen::HouseKind::Energy, 46, 0}, {LevelGen::HouseKind::None, 56, 0},
    {LevelGen::HouseKind::Energy, 30, 2}, {LevelGen::HouseKind::Simple, 20, 3},
    {LevelGen::HouseKind::None, 40, 5},   {LevelGen::HouseKind::Energy, 10, 7},
    {LevelGen::HouseKind::Simple, 50, 8},
};

// After the last unit is out: frames that settle the physics buffers and the pool, then the frames
// timed (ten seconds of play).
constexpr int kWarmUpFrames = 60;
constexpr int kTimedFrames = 600;
// A unit needs 13 frames to walk the spacing at the energy speed; the slack covers the source's
// first-send wait.
constexpr int kFramesPerSend = 14;
constexpr int kSendSlackFrames = 600;

// The stress level for a crowd of `units` on a square of `side` tiles (even, so that the serpentine
// climbs an odd number of rows above the bottom one and ends its top row next to the left column),
// centred on the map's middle.
LevelGen::Level StressLevel(int number, int units, int side) {
    using LevelGen::GridPoint;
    const int origin = -side / 2;
    LevelGen::Level level;
    level.File = "stress.level";
    level.Number = number;
    int id = 1;
    const auto addHouse = [&level, &id](LevelGen::House house) {
        house.Id = id++;
        level.Houses.push_back(house);
        level.Points.push_back({.Name = fmt::format("h{}", house.Id), .At = house.At});
    };
    addHouse({.Kind = LevelGen::HouseKind::Energy,
              .Source = true,
              .At = {origin, origin - 2},
              .Units = units,
              .Every = kSendEvery});
    for (const GoalSpot& goal : kGoals) {
        addHouse({.Kind = goal.Kind, .At = {origin + goal.X, origin + goal.Z}, .Max = kGoalMax});
    }
    const auto point = [&level, origin](int x, int z) {
        std::string name = fmt::format("c{}_{}", x, z);
        level.Points.push_back({.Name = name, .At = {origin + x, origin + z}});
        return name;
    };
    level.Points.push_back({.Name = "join", .At = {origin, origin}});
    level.Points.push_back({.Name = "end", .At = {origin - 3, origin}});
    // One lap: the bottom row to the right, the rows above it in a serpentine (odd rows leftwards,
    // even rows rightwards, between x = 1 and the right edge), the top row's end, then down the left
    // column back to the join.
    std::vector<std::string> lap = {point(side - 1, 0)};
    for (int z = 1; z < side; ++z) {
        const bool leftwards = z % 2 == 1;
        lap.push_back(point(leftwards ? side - 1 : 1, z));
        lap.push_back(point(leftwards ? 1 : side - 1, z));
    }
    lap.push_back(point(0, side - 1));
    level.Path = {"h1", "join"};
    for (int i = 0; i < kLaps; ++i) {
        level.Path.insert(level.Path.end(), lap.begin(), lap.end());
        level.Path.push_back("join");
    }
    level.Path.push_back("end");
    return level;
}

std::optional<Json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    Json json = Json::parse(in, nullptr, false);
    return json.is_discarded() ? std::nullopt : std::optional<Json>(std::move(json));
}

bool WriteJson(const fs::path& file, const Json& json) {
    std::ofstream out(file, std::ios::trunc);
    out << json.dump();
    return static_cast<bool>(out);
}

// The shipped assets with the stress level added as the level after the last: every file and folder
// linked, but for the balance (one more level), the house rows (the stress level's appended) and the
// maps folder (the shipped maps linked, the stress map beside them). Removed when done.
class StressAssets {
  public:
    StressAssets() {
        std::string pattern = (fs::temp_directory_path() / "lamplight-stress-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            _folder = pattern;
        }
    }
    ~StressAssets() {
        if (!_folder.empty()) {
            std::error_code ignored;
            fs::remove_all(_folder, ignored);
        }
    }
    StressAssets(const StressAssets&) = delete;
    StressAssets& operator=(const StressAssets&) = delete;

    const fs::path& Folder() const { return _folder; }

    // Writes the stress level for a crowd of `units` on a square of `side` tiles; returns the level's
    // number, or an error.
    std::optional<int> Write(int units, int side, std::string& error) {
        const fs::path shipped = LAMPLIGHT_ASSETS_DIR;
        if (_folder.empty()) {
            error = "no scratch folder for the stress assets";
            return std::nullopt;
        }
        std::optional<Json> balance = ReadJson(shipped / "GameBalance.json");
        std::optional<Json> houses = ReadJson(shipped / "GameHouses.json");
        if (!balance || !houses || !(*balance)["MaxLevels"].is_number_integer() ||
            !(*houses)["Levels"].is_array()) {
            error = "the shipped balance or house rows cannot be read";
            return std::nullopt;
        }
        const int number = (*balance)["MaxLevels"].get<int>() + 1;
        const LevelGen::Level level = StressLevel(number, units, side);
        std::error_code failed;
        for (const auto& entry : fs::directory_iterator(shipped, failed)) {
            const std::string name = entry.path().filename().string();
            if (name != "Maps" && name != "GameBalance.json" && name != "GameHouses.json") {
                fs::create_symlink(entry.path(), _folder / name, failed);
            }
        }
        fs::create_directories(_folder / "Maps", failed);
        for (const auto& entry : fs::directory_iterator(shipped / "Maps", failed)) {
            fs::create_symlink(entry.path(), _folder / "Maps" / entry.path().filename(), failed);
        }
        (*balance)["MaxLevels"] = number;
        (*houses)["Levels"].push_back(LevelGen::HouseRows(level));
        if (failed || !WriteJson(_folder / "GameBalance.json", *balance) ||
            !WriteJson(_folder / "GameHouses.json", *houses) ||
            !WriteJson(_folder / "Maps" / fmt::format("loc-{}.json", number), LevelGen::MapTemplate(level))) {
            error = "the stress assets cannot be written to " + _folder.string();
            return std::nullopt;
        }
        return number;
    }

  private:
    fs::path _folder;
};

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

// What the goal houses hold between them.
std::int64_t GoalCounts() {
    std::int64_t total = 0;
    if (auto houses = Models::Get<Game::Model::House::HouseContainer>()) {
        for (const auto& house : houses->All) {
            total += house->HouseParam().ActiveOnStart ? 0 : house->Health();
        }
    }
    return total;
}

const std::vector<std::shared_ptr<Game::Model::Unit::UnitModel>>* Crowd() {
    auto units = Models::Get<Game::Model::Unit::UnitContainer>();
    return units != nullptr ? &units->All : nullptr;
}

// How far each unit of the crowd has walked, added up frame by frame (a unit's straight-line
// displacement says little on a serpentine). Sized once, before the timing, so that keeping count
// allocates nothing.
class Walked {
  public:
    explicit Walked(const std::vector<std::shared_ptr<Game::Model::Unit::UnitModel>>& units)
        : _units(units), _at(units.size()), _walked(units.size(), 0.0f) {
        Look(false);
    }

    // After a frame: adds each unit's step. False when the crowd is no longer the one counted.
    bool Step() { return Look(true); }

    // Units that walked less than `distance`.
    std::size_t Below(float distance) const {
        return static_cast<std::size_t>(std::count_if(
            _walked.begin(), _walked.end(), [distance](float walked) { return walked < distance; }));
    }

  private:
    bool Look(bool add) {
        if (_units.size() != _at.size()) {
            return false;
        }
        for (std::size_t i = 0; i < _units.size(); ++i) {
            const Game::View::UnitView* view = _units[i]->View();
            const glm::vec3 at = view != nullptr ? view->GetTransform().Position() : _at[i];
            if (add) {
                _walked[i] += glm::distance(_at[i], at);
            }
            _at[i] = at;
        }
        return true;
    }

    const std::vector<std::shared_ptr<Game::Model::Unit::UnitModel>>& _units;
    std::vector<glm::vec3> _at;
    std::vector<float> _walked;
};

// Fraction of a frame's sorted times at `q` (0 to 1), in milliseconds.
double Quantile(const std::vector<double>& sorted, double q) {
    const double at = std::round(q * static_cast<double>(sorted.size() - 1));
    return sorted[static_cast<std::size_t>(at)] * 1e3;
}

// The stress level with a crowd of state.range(0) units on a square of state.range(1) tiles, as the game
// plays it: loaded on the player's snapshot at that level, played until the source has sent its last
// unit, then a timed run of frames while the whole crowd walks the loop. A timed frame is the game's
// whole frame but drawing.
// Reports the median frame and its spread (10th and 90th percentiles, slowest) and what the goal
// houses gained meanwhile, and fails if a frame allocates, if a unit is lost or if any unit stops
// walking.
void StressFrame(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    const int side = static_cast<int>(state.range(1));
    Engine::MemoryKeyValueStore store;
    Engine::KeyValueStore* previousStore = Engine::KeyValueStore::SetCurrent(&store);
    Engine::Input::Reset();
    StressAssets assets;

    std::string failure;
    std::uint64_t allocations = 0;
    std::int64_t houseGains = 0;
    std::vector<double> frameSeconds;
    frameSeconds.reserve(kTimedFrames);
    const std::optional<int> level = assets.Write(crowd, side, failure);
    if (level) {
        Engine::Application::SetAssetsPath(assets.Folder().string());
    }
    if (!level) {
        failure = "the stress level cannot be made: " + failure;
    } else if (!Bench::LoadAt(*level) || SourceHouse() == nullptr) {
        failure = "the main scene did not load the stress level";
    } else {
        const auto source = SourceHouse();
        Game::View::Path::PathView* path = Bench::MapPath();
        const int sendFrames = crowd * kFramesPerSend + kSendSlackFrames;
        for (int frame = 0; frame < sendFrames && source->Health() > 0; ++frame) {
            Engine::Frame::Run(Bench::kFrame);
        }
        for (int warmUp = 0; warmUp < kWarmUpFrames; ++warmUp) {
            Engine::Frame::Run(Bench::kFrame);
        }
        const std::size_t units = Crowd()->size();
        if (source->Health() != 0 || units != static_cast<std::size_t>(crowd) ||
            path->PathState() != PathState::Move) {
            failure = fmt::format("the crowd never got out walking: {} of {} units out, the path {}", units,
                                  crowd, path->PathState() == PathState::Move ? "moving" : "stopped");
        } else {
            Walked walked(*Crowd());
            bool sameCrowd = true;
            const std::int64_t countsBefore = GoalCounts();
            const std::uint64_t start = Bench::AllocationCount();
            for (auto _ : state) {
                const auto begin = std::chrono::steady_clock::now();
                Engine::Frame::Run(Bench::kFrame);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
                state.SetIterationTime(took.count());
                frameSeconds.push_back(took.count());
                sameCrowd = walked.Step() && sameCrowd;
            }
            allocations = Bench::AllocationCount() - start;
            houseGains = GoalCounts() - countsBefore;
            // Every unit walks nearly what the energy speed gives over the timed frames: turning at a
            // corner loses part of one step. One that walked less has stopped on the way.
            const Game::Balance::GameBalance* balance = Game::Balance::GameBalance::Instance();
            const float speed = balance != nullptr ? balance->EnergyUnitSpeed : 0.0f;
            const float expected = speed * Bench::kFrame * static_cast<float>(frameSeconds.size());
            const std::size_t standing = walked.Below(0.9f * expected);
            if (!sameCrowd || path->PathState() != PathState::Move || standing != 0) {
                failure = fmt::format(
                    "the crowd stopped walking: {} units at the start, {} at the end, {} fell behind, the "
                    "path {}",
                    units, Crowd()->size(), standing,
                    path->PathState() == PathState::Move ? "moving" : "stopped");
            }
        }
    }
    state.counters["units"] = static_cast<double>(crowd);
    state.counters["side"] = static_cast<double>(side);
    state.counters["house_gains"] = static_cast<double>(houseGains);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (!frameSeconds.empty()) {
        std::sort(frameSeconds.begin(), frameSeconds.end());
        state.counters["median_ms"] = Quantile(frameSeconds, 0.5);
        state.counters["p10_ms"] = Quantile(frameSeconds, 0.1);
        state.counters["p90_ms"] = Quantile(frameSeconds, 0.9);
        state.counters["max_ms"] = frameSeconds.back() * 1e3;
    }

    Game::MainScene::Unload();
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    Engine::Input::Reset();
    Engine::KeyValueStore::SetCurrent(previousStore);
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
    } else if (allocations != 0) {
        state.SkipWithError(
            fmt::format("a stress frame allocated: {} in {} frames", allocations, state.iterations())
                .c_str());
    }
}
// The stress map with crowds up to 5,000 units, then the wide map (nearly four times the road) with
// the same 5,000 and with 10,000, the most a source sends, which should cost about twice as much.
BENCHMARK(StressFrame)
    ->Args({1000, kStressSide})
    ->Args({2500, kStressSide})
    ->Args({5000, kStressSide})
    ->Args({5000, kWideSide})
    ->Args({10000, kWideSide})
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
