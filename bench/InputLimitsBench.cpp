// How long the game takes to refuse outside input that is nested too deep or too large: a damaged
// or hostile save, setting or asset must cost the player no noticeable time (under 10 ms each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/Core/Log.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Saves/GameSave.h"

namespace {

// 10 * 1,048,576 = 10,485,760 bytes.
constexpr std::size_t kTenMegabytes = std::size_t{10} << 20;

// Every bracket is closed, so the text is well formed and its depth is the only reason to refuse
// it. It is just 200,000 bytes long, far below the large case.
std::string Deep() {
    return std::string(100'000, '[') + std::string(100'000, ']');
}

// A flat, well-formed array, so size alone is tested. Each element adds 9 bytes to the opening
// bracket, and the loop stops after 1,165,085 of them at 10,485,766 bytes.
std::string Large() {
    std::string text = "[";
    while (text.size() < kTenMegabytes) {
        text += "12345678,";
    }
    // Overwrites the trailing comma, which would otherwise make the text invalid JSON.
    text.back() = ']';
    return text;
}

// The caller builds the text before the loop, so making it is neither timed nor counted. The same
// json and error objects serve every iteration.
void Refuse(benchmark::State& state, const std::string& text) {
    nlohmann::ordered_json json;
    std::string error;
    const std::uint64_t allocations = Bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::JsonText::Parse(text, json, error));
    }
    state.counters["allocs/refusal"] =
        benchmark::Counter(static_cast<double>(Bench::AllocationCount() - allocations) /
                           static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RefuseText_Nested100000Deep(benchmark::State& state) {
    Refuse(state, Deep());
}
BENCHMARK(BM_RefuseText_Nested100000Deep)->Unit(benchmark::kMicrosecond);

void BM_RefuseText_10MB(benchmark::State& state) {
    Refuse(state, Large());
}
BENCHMARK(BM_RefuseText_10MB)->Unit(benchmark::kMicrosecond);

// One object of as many keys as fit in the largest text the game reads (400,000 in 3.9 MB): read
// in time linear in its size, like any other text of that size.
void BM_ParseText_ObjectOf400000Keys(benchmark::State& state) {
    std::string text = "{";
    for (int i = 0; text.size() < Engine::JsonText::kMaximumSize - 32; ++i) {
        text += (i == 0 ? "\"" : ",\"") + std::to_string(i) + "\":0";
    }
    text += "}";
    nlohmann::ordered_json json;
    std::string error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::JsonText::Parse(text, json, error));
    }
    state.counters["keys"] = static_cast<double>(json.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseText_ObjectOf400000Keys)->Unit(benchmark::kMillisecond);

void RefuseFile(benchmark::State& state, const std::string& text) {
    // The process id keeps two benchmark runs at the same time from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lamplight-bench-" + std::to_string(getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the first parse.
    std::ofstream(path, std::ios::binary) << text;
    nlohmann::ordered_json json;
    std::string error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::JsonText::ParseFile(path.string(), json, error));
    }
    std::filesystem::remove(path);
}

void BM_RefuseFile_Nested100000Deep(benchmark::State& state) {
    RefuseFile(state, Deep());
}
BENCHMARK(BM_RefuseFile_Nested100000Deep)->Unit(benchmark::kMicrosecond);

void BM_RefuseFile_10MB(benchmark::State& state) {
    RefuseFile(state, Large());
}
BENCHMARK(BM_RefuseFile_10MB)->Unit(benchmark::kMicrosecond);

// The whole start-up read of a 10 MB snapshot: refused, set aside, the backup tried.
void BM_RefuseSnapshot_10MB(benchmark::State& state) {
    const std::string text = Large();
    Engine::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        // A new store for each pass, because a load may change what the store holds; filling it
        // happens with the timer paused.
        Engine::MemoryKeyValueStore store;
        Engine::KeyValueStore* previous = Engine::KeyValueStore::SetCurrent(&store);
        store.SetString(Game::Saves::GameSave::KEY, text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Game::Saves::GameSave::LoadAtStartUp());
        state.PauseTiming();
        // Must come before the end of the loop body, where the local store is destroyed, or the
        // current store would be a dangling pointer.
        Engine::KeyValueStore::SetCurrent(previous);
        quiet.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RefuseSnapshot_10MB)->Unit(benchmark::kMicrosecond);

}  // namespace
