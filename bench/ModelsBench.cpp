#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "bench/MeasureFrames.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "game/Model/Base/ModelsContainer.h"
#include "game/Model/MathModel.h"
#include "korvel/Model/BaseComponent.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/Pool.h"

namespace {

using Korvel::Model::BaseModel;
using Korvel::Model::Models;

// A child with a timer-like component, as houses and units are.
class BenchChild : public BaseModel {
  public:
    void Update(float deltaTime) override {
        Elapsed += deltaTime;
        BaseModel::Update(deltaTime);
    }
    float Elapsed = 0.0f;
};

class BenchTimer : public Korvel::Model::BaseComponent<BenchChild> {
  public:
    explicit BenchTimer(const std::shared_ptr<BenchChild>& model) : BaseComponent(model) {}
    void Update(float deltaTime) override { Left -= deltaTime; }
    float Left = 1.0e6f;
};

class BenchContainer : public Game::Model::Base::ModelsContainer<BenchChild> {};
// Stands in for one of the game's registered models that are not part of this measurement.
template <int Slot>
class BenchModel : public BaseModel {};

template <int... Slots>
void AddStandIns(std::integer_sequence<int, Slots...>) {
    (Models::Add<BenchModel<Slots>>(), ...);
}

// One frame of the model registry with twelve registered models, as the game has (the maths model,
// ten stand-ins for models measured on their own, and a container of N children, each with a
// component): the per-frame pass of the game. Fails if a frame allocates.
void ModelsFrame(benchmark::State& state) {
    Models::Clear();
    Models::Add<Game::Model::MathModel>();
    AddStandIns(std::make_integer_sequence<int, 10>());
    auto container = Models::Add<BenchContainer>();
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto child = container->Create(true);
        child->AddComponent(std::make_shared<BenchTimer>(child));
    }
    Models::Start();

    const std::uint64_t allocations =
        Bench::MeasureFrames(state, "allocs_per_frame", [&] { Models::Update(1.0f / 60.0f); });
    benchmark::DoNotOptimize(container->All.front()->Elapsed);
    Models::Clear();
    if (allocations != 0) {
        state.SkipWithError(("a model frame allocated: " + std::to_string(allocations)).c_str());
    }
}
BENCHMARK(ModelsFrame)->Arg(16)->Arg(1000);

class BenchView : public Korvel::BaseBehaviour {
  public:
    std::string_view TypeName() const override { return "BenchView"; }
};

// Taking a view from the pool and giving it back, as a unit spawn and despawn do once the pool is warm;
// the scene's end of frame runs between cycles as it does in the game.
void PoolPopPush(benchmark::State& state) {
    using Korvel::Pooling::Pool;
    Pool::Init();
    Engine::GameObject* parent = Engine::GameObject::Create("units");
    Engine::GameObject* idle = Engine::GameObject::Create("idle view");
    Pool::PushToPool(idle->AddComponent<BenchView>());
    auto cycle = [parent] {
        Pool::PushToPool(Pool::Pop<BenchView>(&parent->GetTransform()));
        Engine::Scene::Active().EndOfFrame();
    };
    for (int warmUp = 0; warmUp < 4; ++warmUp) {
        cycle();
    }
    const std::uint64_t allocations = Bench::MeasureFrames(state, "allocs_per_cycle", [&] { cycle(); });
    Pool::Reset();
    Engine::Scene::Active().Clear();
    if (allocations != 0) {
        state.SkipWithError("a pool cycle allocated");
    }
}
BENCHMARK(PoolPopPush);

}  // namespace
