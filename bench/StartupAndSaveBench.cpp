// The player's wait at start-up and at every save: loading the game until its first interactive frame,
// and writing and reading the snapshot through the real store on disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/SqliteKeyValueStore.h"
#include "game/MainScene.h"
#include "game/Model/GameData.h"
#include "game/Model/GameModel.h"
#include "game/Model/LoaderModel.h"
#include "game/Saves/GameSave.h"
#include "korvel/Model/Models.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLoadingFrameLimit = 120;

// A fresh data folder of its own, removed afterwards.
class BenchFolder {
  public:
    BenchFolder()
        : _path(std::filesystem::temp_directory_path() /
                ("lamplight-bench-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
        std::filesystem::create_directories(_path);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

bool LoaderFinished() {
    auto loader = Korvel::Model::Models::Get<Game::Model::LoaderModel>();
    return loader != nullptr && loader->State() == Game::Model::LoaderState::Finished;
}

// Runs frames until loading has finished; returns how many it took, or -1 when it never did.
int RunLoadingFrames() {
    for (int frame = 0; frame < kLoadingFrameLimit; ++frame) {
        if (LoaderFinished()) {
            return frame;
        }
        Engine::Frame::Run(kFrame);
    }
    return -1;
}

// From an empty data folder to the first interactive frame: the store opened on disk, the main scene
// built from its assets, and the loader's frames run back to back. The loader spreads its steps over
// a dozen frames so the loading window can animate; this is the work of those frames, without the
// waiting between them.
void StartUp(benchmark::State& state) {
    Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
    Engine::Input::Reset();
    int frames = 0;
    std::string failure;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<BenchFolder>();
        state.ResumeTiming();
        Engine::StoreOpening opening = Engine::SqliteKeyValueStore::Open(folder->Path());
        Engine::KeyValueStore* previous = Engine::KeyValueStore::SetCurrent(opening.Store.get());
        if (Game::MainScene::Load() == nullptr) {
            failure = "the main scene did not load";
        } else {
            frames = RunLoadingFrames();
            if (frames < 0) {
                failure = "loading never finished";
            }
        }
        state.PauseTiming();
        Game::MainScene::Unload();
        Engine::KeyValueStore::SetCurrent(previous);
        opening.Store.reset();
        folder.reset();
        state.ResumeTiming();
        if (!failure.empty()) {
            break;
        }
    }
    state.counters["loading_frames"] = frames;
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

// The game loaded on a store on disk, for the save and load benchmarks.
class LoadedGame {
  public:
    LoadedGame() : _opening(Engine::SqliteKeyValueStore::Open(_folder.Path())) {
        Engine::Application::SetAssetsPath(LAMPLIGHT_ASSETS_DIR);
        Engine::Input::Reset();
        _previous = Engine::KeyValueStore::SetCurrent(_opening.Store.get());
        _loaded = Game::MainScene::Load() != nullptr && RunLoadingFrames() >= 0;
    }
    ~LoadedGame() {
        Game::MainScene::Unload();
        Engine::KeyValueStore::SetCurrent(_previous);
    }
    LoadedGame(const LoadedGame&) = delete;
    LoadedGame& operator=(const LoadedGame&) = delete;
    bool Loaded() const { return _loaded; }

  private:
    BenchFolder _folder;
    Engine::StoreOpening _opening;
    Engine::KeyValueStore* _previous = nullptr;
    bool _loaded = false;
};

// One save as the game makes it after a level: the snapshot written as JSON, the last one kept as the
// backup, and the store's transaction committed to disk.
void SaveSnapshot(benchmark::State& state) {
    LoadedGame game;
    if (!game.Loaded()) {
        state.SkipWithError("the game did not load");
        return;
    }
    Game::Saves::GameSave::Save();
    for (auto _ : state) {
        Game::Saves::GameSave::Save();
    }
    state.counters["snapshot_bytes"] =
        static_cast<double>(Engine::KeyValueStore::Current().GetString(Game::Saves::GameSave::KEY).size());
}
BENCHMARK(SaveSnapshot)->Unit(benchmark::kMicrosecond);

// A save whose bytes change, as after a won level: the stored level goes one up and back in turn, so
// that every save writes a snapshot and a backup that differ from what is on disk (the store then
// writes its pages and syncs them; a save of the same bytes writes nothing). The disk's wait varies
// from save to save, so the spread is reported with the mean: the median, 90th and 99th percentiles
// and the slowest, in microseconds.
void SaveChangedSnapshot(benchmark::State& state) {
    LoadedGame game;
    const auto model = Korvel::Model::Models::Get<Game::Model::GameModel>();
    if (!game.Loaded() || model == nullptr || model->CurrentData() == nullptr) {
        state.SkipWithError("the game did not load");
        return;
    }
    Game::Model::GameData& data = *model->CurrentData();
    const std::int32_t level = data.Region();
    Game::Saves::GameSave::Save();
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    std::string before = store.GetString(Game::Saves::GameSave::KEY);
    std::int64_t unchanged = 0;
    std::vector<double> saveSeconds;
    for (auto _ : state) {
        data.SetRegion(saveSeconds.size() % 2 == 0 ? level + 1 : level);
        const auto begin = std::chrono::steady_clock::now();
        Game::Saves::GameSave::Save();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
        saveSeconds.push_back(took.count());
        std::string after = store.GetString(Game::Saves::GameSave::KEY);
        unchanged += after == before ? 1 : 0;
        before = std::move(after);
    }
    data.SetRegion(level);
    state.counters["snapshot_bytes"] = static_cast<double>(before.size());
    if (!saveSeconds.empty()) {
        std::sort(saveSeconds.begin(), saveSeconds.end());
        const auto quantile = [&saveSeconds](double q) {
            const double at = std::round(q * static_cast<double>(saveSeconds.size() - 1));
            return saveSeconds[static_cast<std::size_t>(at)] * 1e6;
        };
        state.counters["median_us"] = quantile(0.5);
        state.counters["p90_us"] = quantile(0.9);
        state.counters["p99_us"] = quantile(0.99);
        state.counters["max_us"] = saveSeconds.back() * 1e6;
    }
    if (unchanged != 0) {
        state.SkipWithError("a save wrote the bytes already stored");
    }
}
BENCHMARK(SaveChangedSnapshot)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reading the stored snapshot back into records, as at start-up.
void LoadSnapshot(benchmark::State& state) {
    LoadedGame game;
    if (!game.Loaded()) {
        state.SkipWithError("the game did not load");
        return;
    }
    Game::Saves::GameSave::Save();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Game::Saves::GameSave::Load());
    }
}
BENCHMARK(LoadSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
