#include <benchmark/benchmark.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "bench/MeasureFrames.h"
#include "engine/Core/Object.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tweens.h"

namespace {

// A UI rectangle as far as the tweens see it.
class BenchRect final : public Engine::Object {
  public:
    glm::vec3 LocalPosition() const { return _position; }
    void SetLocalPosition(glm::vec3 value) { _position = value; }
    glm::vec3 LocalScale() const { return _scale; }
    void SetLocalScale(glm::vec3 value) { _scale = value; }

  private:
    glm::vec3 _position{0.0f};
    glm::vec3 _scale{1.0f};
};

constexpr float Frame = 1.0f / 60.0f;
constexpr float Forever = 1.0e6f;  // seconds; nothing completes while the benchmark runs

// A frame of both clocks over a level's worth of running tweens of every kind: scale pulses,
// generic floats with update callbacks, manual sequences and shakes. Fails if a frame allocates.
void TweenFrame(benchmark::State& state) {
    using namespace Engine;
    Tweens::KillAll();
    const std::uint64_t setupStart = Bench::AllocationCount();
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<BenchRect>> rects;
    std::vector<float> values(count, 0.0f);
    int updates = 0;
    for (std::size_t i = 0; i < count; ++i) {
        BenchRect& rect = *rects.emplace_back(std::make_unique<BenchRect>());
        Tweens::ScaleTo(rect, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        float* value = &values[i];
        Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 2.0f)
            .SetLoops(-1)
            .OnUpdate([&updates] { ++updates; });
        Tweens::CreateSequence()
            .AppendInterval(0.25f)
            .Append(Tweens::LocalMoveTo(rect, glm::vec3(10.0f), Forever))
            .SetUpdate(UpdateType::Manual);
        Tweens::ShakeLocalPosition(rect, Forever, 10.0f, 1, 50.0f);
    }
    for (int warmUp = 0; warmUp < 30; ++warmUp) {
        Tweens::ManualUpdate(Frame, Frame);
        Tweens::Update(Frame);
    }

    state.counters["setup_allocs"] = static_cast<double>(Bench::AllocationCount() - setupStart);
    const std::uint64_t allocations = Bench::MeasureFrames(state, "allocs_per_frame", [&] {
        Tweens::ManualUpdate(Frame, Frame);
        Tweens::Update(Frame);
    });
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    benchmark::DoNotOptimize(updates);
    Tweens::KillAll();
    if (allocations != 0) {
        state.SkipWithError("a tween frame allocated");
    }
}
BENCHMARK(TweenFrame)->Arg(16)->Arg(256);

// Starting, running and finishing short tweens over and over, as UI animations do: how many
// allocations one tween costs once the pool has warmed up.
void TweenChurn(benchmark::State& state) {
    using namespace Engine;
    Tweens::KillAll();
    BenchRect rect;
    int completions = 0;
    auto once = [&] {
        Tweens::ScaleTo(rect, 2.0f, Frame).SetEase(Ease::OutBack).OnComplete([&completions] {
            ++completions;
        });
        Tweens::Update(Frame);
        Tweens::Update(Frame);
    };
    for (int warmUp = 0; warmUp < 10; ++warmUp) {
        once();
    }
    const std::uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        once();
    }
    state.counters["allocs_per_tween"] =
        static_cast<double>(Bench::AllocationCount() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    benchmark::DoNotOptimize(completions);
    Tweens::KillAll();
}
BENCHMARK(TweenChurn);

}  // namespace
