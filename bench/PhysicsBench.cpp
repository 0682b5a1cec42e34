#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace {

// Counts what the units touch, as the unit view forwards it.
class TouchCounter final : public Engine::Component {
  public:
    std::string_view TypeName() const override { return "TouchCounter"; }
    void OnTriggerEnter(Engine::Collider& /*other*/) override { ++Enters; }
    void OnTriggerExit(Engine::Collider& /*other*/) override { ++Exits; }
    static inline std::int64_t Enters = 0;
    static inline std::int64_t Exits = 0;
};

// The `index`th static box trigger of a map: every tenth a house, the rest road tiles.
Engine::GameObject* AddMapTrigger(int index, glm::vec3 at) {
    Engine::GameObject* tile = Engine::GameObject::Create("tile");
    tile->GetTransform().SetPosition(at);
    auto* box = tile->AddComponent<Engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(index % 10 == 0 ? glm::vec3(3.0f, 2.0f, 3.0f) : glm::vec3(1.0f, 0.2f, 2.0f));
    return tile;
}

// A unit: a sphere trigger 0.5 wide with a body, counting what it touches.
Engine::GameObject* AddUnit() {
    Engine::GameObject* unit = Engine::GameObject::Create("unit");
    auto* sphere = unit->AddComponent<Engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.25f);
    unit->AddComponent<Engine::Rigidbody>();
    unit->AddComponent<TouchCounter>();
    return unit;
}

struct Walker {
    Engine::Transform* Transform;
    glm::vec3 Home;
    float Phase;
};

// The trigger step of a crowded level: `units` walkers (sphere triggers with a body, 0.5 wide), each
// circling its own spot, among 200 static box triggers (road tiles and houses) spread over the same
// map. Walkers are about one width apart, so neighbours touch and part all the time. The moves are
// not timed; the step is. Fails if a warm step allocates.
void TriggerStep(benchmark::State& state) {
    using namespace Engine;
    Scene& scene = Scene::Active();
    scene.Clear();
    Physics::Step();
    const auto units = static_cast<int>(state.range(0));
    const float side = std::max(30.0f, std::sqrt(static_cast<float>(units)) * 1.1f);
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> across(0.0f, side);

    for (int i = 0; i < 200; ++i) {
        GameObject* tile = AddMapTrigger(i, {across(random), 0.0f, across(random)});
        tile->SetLayer(i % 10 == 0 ? 8 : 13);
        tile->GetTransform().SetLocalEulerAngles({0.0f, i % 2 == 0 ? 0.0f : 90.0f, 0.0f});
    }
    std::vector<Walker> walkers;
    for (int i = 0; i < units; ++i) {
        GameObject* unit = AddUnit();
        unit->SetLayer(14);
        walkers.push_back(
            {&unit->GetTransform(), {across(random), 0.2f, across(random)}, static_cast<float>(i) * 0.37f});
    }
    float time = 0.0f;
    auto move = [&walkers, &time] {
        time += 1.0f / 60.0f;
        for (const Walker& walker : walkers) {
            const float angle = walker.Phase + time;
            walker.Transform->SetPosition(walker.Home +
                                          glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 1.5f);
        }
    };
    // One full turn of every walker (2π seconds): the buffers meet the largest crowd before timing.
    for (int warmUp = 0; warmUp < 400; ++warmUp) {
        move();
        Physics::Step();
    }

    TouchCounter::Enters = 0;
    TouchCounter::Exits = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        move();
        const std::uint64_t before = Bench::AllocationCount();
        Physics::Step();
        allocations += Bench::AllocationCount() - before;
    }
    const auto steps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["overlaps"] = static_cast<double>(Physics::OverlapCount());
    state.counters["enters_per_step"] = static_cast<double>(TouchCounter::Enters) / steps;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    scene.Clear();
    Physics::Step();
    if (allocations != 0) {
        state.SkipWithError("a trigger step allocated");
    }
}
// Up to 20,000 walkers, beyond the most a level sends (10,000): the step should grow in proportion.
BENCHMARK(TriggerStep)->Arg(100)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A level filling with units: a source at the south edge of the map sends one unit a frame along its
// own straight path across the map, so the crowd grows from none to `units` and spreads ever wider
// (as level 5's units do from a source moved to the map's edge); a unit that has crossed goes back to
// the pool and is sent again. Every step from the first unit on is counted, and none may allocate:
// the step's buffers must have room for the level once its colliders exist, wherever the units walk.
void TriggerStepWhileUnitsArrive(benchmark::State& state) {
    using namespace Engine;
    Scene& scene = Scene::Active();
    scene.Clear();
    Physics::Step();
    const auto units = static_cast<int>(state.range(0));
    const float side = std::max(30.0f, std::sqrt(static_cast<float>(units)) * 1.1f);
    std::mt19937 random(11u);
    std::uniform_real_distribution<float> across(0.0f, side);
    for (int i = 0; i < 200; ++i) {
        AddMapTrigger(i, {across(random), 0.0f, across(random)});
    }
    // The pool: every unit exists from the start, waiting inactive at the source.
    const glm::vec3 source{0.5f * side, 0.0f, -16.0f};
    struct Traveller {
        GameObject* Unit;
        glm::vec3 Heading;
        float Walked;
    };
    std::vector<Traveller> pool;
    for (int i = 0; i < units; ++i) {
        GameObject* unit = AddUnit();
        unit->GetTransform().SetPosition(source);
        unit->SetActive(false);
        const glm::vec3 target{across(random), 0.0f, across(random)};
        pool.push_back({unit, glm::normalize(target - source), 0.0f});
    }
    const float journey = side + 16.0f;
    const float speed = 3.0f / 60.0f;
    std::size_t sent = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        pool[sent % pool.size()].Walked = 0.0f;
        pool[sent % pool.size()].Unit->SetActive(true);
        ++sent;
        for (std::size_t i = 0; i < std::min(sent, pool.size()); ++i) {
            Traveller& traveller = pool[i];
            traveller.Walked += speed;
            traveller.Unit->GetTransform().SetPosition(source + traveller.Heading * traveller.Walked);
            if (traveller.Walked > journey) {
                traveller.Unit->SetActive(false);
            }
        }
        const std::uint64_t before = Bench::AllocationCount();
        Physics::Step();
        allocations += Bench::AllocationCount() - before;
    }
    const auto steps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.counters["units_sent"] = static_cast<double>(sent);
    scene.Clear();
    Physics::Step();
    if (allocations != 0) {
        state.SkipWithError("a trigger step allocated while units arrived");
    }
}
BENCHMARK(TriggerStepWhileUnitsArrive)->Arg(1000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
