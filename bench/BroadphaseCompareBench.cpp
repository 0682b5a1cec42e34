// The trigger step side by side: our grid physics, a plain all-pairs test and Box2D's sensor
// contacts, on the same crowd. Box2D is linked into this benchmark program only, as the yardstick.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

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

constexpr int BoxCount = 200;
constexpr float UnitRadius = 0.25f;
constexpr float WalkRadius = 1.5f;
constexpr float Step = 1.0f / 60.0f;
// The walkers' layer, by which a walker tells another walker from a box at no cost.
constexpr int UnitLayer = 8;

// A crowded map seen from above (x, z): `units` walkers, each circling its own spot, among static
// boxes (road tiles and houses), all overlapping in height. Walkers are about one width apart, so
// neighbours touch and part all the time.
struct Crowd {
    struct Box {
        glm::vec2 Centre;
        glm::vec2 HalfSize;
    };
    std::vector<Box> Boxes;
    std::vector<glm::vec2> Homes;
    std::vector<float> Phases;

    explicit Crowd(int units) {
        const float side = std::max(30.0f, std::sqrt(static_cast<float>(units)) * 1.1f);
        std::mt19937 random(7u);
        std::uniform_real_distribution<float> across(0.0f, side);
        for (int i = 0; i < BoxCount; ++i) {
            const glm::vec2 centre{across(random), across(random)};
            const bool house = i % 10 == 0;
            // Tiles lie along x or along z.
            const glm::vec2 half =
                house ? glm::vec2(1.5f) : (i % 2 == 0 ? glm::vec2(0.5f, 1.0f) : glm::vec2(1.0f, 0.5f));
            Boxes.push_back({centre, half});
        }
        for (int i = 0; i < units; ++i) {
            Homes.emplace_back(across(random), across(random));
            Phases.push_back(static_cast<float>(i) * 0.37f);
        }
    }

    glm::vec2 WalkerAt(std::size_t walker, float time) const {
        const float angle = Phases[walker] + time;
        return Homes[walker] + glm::vec2(std::cos(angle), std::sin(angle)) * WalkRadius;
    }
};

// Runs `step(time)` once per benchmark iteration after a full turn of warm-up, and reports the trigger
// enters per step so the three ways can be seen to find the same overlaps, and the heap allocations
// per step. Returns the allocations of the timed steps.
template <class StepFn>
std::uint64_t RunSteps(benchmark::State& state, StepFn step, const std::int64_t& enters) {
    float time = 0.0f;
    for (int warmUp = 0; warmUp < 400; ++warmUp) {
        time += Step;
        step(time);
    }
    const std::int64_t before = enters;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        time += Step;
        const std::uint64_t allocationsBefore = Bench::AllocationCount();
        step(time);
        allocations += Bench::AllocationCount() - allocationsBefore;
    }
    const auto steps = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["enters_per_step"] = static_cast<double>(enters - before) / steps;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    return allocations;
}

class EnterCounter final : public Engine::Component {
  public:
    std::string_view TypeName() const override { return "EnterCounter"; }
    // Both units of a touching pair hear of it; the pair counts once, as in the other two ways.
    void OnTriggerEnter(Engine::Collider& other) override {
        if (other.Layer() != UnitLayer || &other.GetGameObject() < &GetGameObject()) {
            ++Enters;
        }
    }
    static inline std::int64_t Enters = 0;
};

void BroadphaseOurs(benchmark::State& state) {
    using namespace Engine;
    const Crowd crowd(static_cast<int>(state.range(0)));
    Scene& scene = Scene::Active();
    scene.Clear();
    Physics::Step();
    for (const Crowd::Box& box : crowd.Boxes) {
        GameObject* tile = GameObject::Create("tile");
        tile->GetTransform().SetPosition({box.Centre.x, 0.0f, box.Centre.y});
        auto* collider = tile->AddComponent<BoxCollider>();
        collider->SetIsTrigger(true);
        collider->SetSize({box.HalfSize.x * 2.0f, 0.2f, box.HalfSize.y * 2.0f});
    }
    std::vector<Transform*> walkers;
    for (std::size_t i = 0; i < crowd.Homes.size(); ++i) {
        GameObject* unit = GameObject::Create("unit");
        unit->SetLayer(UnitLayer);
        auto* sphere = unit->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(UnitRadius);
        unit->AddComponent<Rigidbody>();
        unit->AddComponent<EnterCounter>();
        walkers.push_back(&unit->GetTransform());
    }
    const std::uint64_t allocations = RunSteps(
        state,
        [&](float time) {
            for (std::size_t i = 0; i < walkers.size(); ++i) {
                const glm::vec2 at = crowd.WalkerAt(i, time);
                walkers[i]->SetPosition({at.x, 0.0f, at.y});
            }
            Physics::Step();
        },
        EnterCounter::Enters);
    scene.Clear();
    Physics::Step();
    // The game moves its units this way every frame: walking must never make a frame allocate.
    if (allocations != 0) {
        state.SkipWithError("a step of walking units allocated");
    }
}

// Every unit against every box and every other unit, remembering which pairs touched last step.
void BroadphaseAllPairs(benchmark::State& state) {
    const Crowd crowd(static_cast<int>(state.range(0)));
    const std::size_t units = crowd.Homes.size();
    const std::size_t boxes = crowd.Boxes.size();
    std::vector<glm::vec2> positions(units);
    std::vector<bool> touching(units * boxes + units * (units - 1) / 2, false);
    std::int64_t enters = 0;
    const auto note = [&](std::size_t pair, bool now) {
        if (now && !touching[pair]) {
            ++enters;
        }
        touching[pair] = now;
    };
    RunSteps(
        state,
        [&](float time) {
            for (std::size_t i = 0; i < units; ++i) {
                positions[i] = crowd.WalkerAt(i, time);
            }
            std::size_t pair = 0;
            for (std::size_t i = 0; i < units; ++i) {
                for (const Crowd::Box& box : crowd.Boxes) {
                    const glm::vec2 nearest =
                        glm::clamp(positions[i], box.Centre - box.HalfSize, box.Centre + box.HalfSize);
                    const glm::vec2 gap = positions[i] - nearest;
                    note(pair++, glm::dot(gap, gap) <= UnitRadius * UnitRadius);
                }
            }
            for (std::size_t i = 0; i < units; ++i) {
                for (std::size_t j = i + 1; j < units; ++j) {
                    const glm::vec2 gap = positions[i] - positions[j];
                    note(pair++, glm::dot(gap, gap) <= 4.0f * UnitRadius * UnitRadius);
                }
            }
        },
        enters);
}

class Box2DEnterCounter final : public b2ContactListener {
  public:
    void BeginContact(b2Contact* /*contact*/) override { ++Enters; }
    std::int64_t Enters = 0;
};

// Box2D's way: static bodies with box sensors, awake dynamic bodies with circle sensors moved by
// SetTransform, one world step per frame; contacts begin as sensors start to overlap.
void BroadphaseBox2D(benchmark::State& state) {
    const Crowd crowd(static_cast<int>(state.range(0)));
    b2World world(b2Vec2(0.0f, 0.0f));
    Box2DEnterCounter counter;
    world.SetContactListener(&counter);
    for (const Crowd::Box& box : crowd.Boxes) {
        b2BodyDef definition;
        definition.position.Set(box.Centre.x, box.Centre.y);
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape shape;
        shape.SetAsBox(box.HalfSize.x, box.HalfSize.y);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        body->CreateFixture(&fixture);
    }
    std::vector<b2Body*> walkers;
    for (std::size_t i = 0; i < crowd.Homes.size(); ++i) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.allowSleep = false;  // a sleeping body's sensor contacts are not updated
        b2Body* body = world.CreateBody(&definition);
        b2CircleShape shape;
        shape.m_radius = UnitRadius;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        fixture.density = 1.0f;
        body->CreateFixture(&fixture);
        walkers.push_back(body);
    }
    RunSteps(
        state,
        [&](float time) {
            for (std::size_t i = 0; i < walkers.size(); ++i) {
                const glm::vec2 at = crowd.WalkerAt(i, time);
                walkers[i]->SetTransform(b2Vec2(at.x, at.y), 0.0f);
            }
            world.Step(Step, 1, 1);
        },
        counter.Enters);
}

BENCHMARK(BroadphaseOurs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BroadphaseBox2D)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BroadphaseAllPairs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
