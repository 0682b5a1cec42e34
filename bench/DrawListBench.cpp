/*
 * Builds one fixed scene from a seeded generator, then repeatedly moves the walkers and rebuilds
 * the draw list from the camera's view. The list and the builder live outside both the warm-up and
 * the timed loop, so what they reserved while warming up is still there when timing starts. Moving
 * and building are both timed, but only the clear and build are checked for allocations.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/SceneDrawListBuilder.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace {

// The scene layer of a frame: 200 road tiles and houses, `units` walking boxes, seen from above at
// an angle by the game's camera on the reference phone screen. Fails if a warm frame allocates.
void SceneDrawList(benchmark::State& state) {
    using namespace Engine;
    Scene& scene = Scene::Active();
    scene.Clear();
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    std::unique_ptr<Mesh> box = Mesh::CreatePrimitive(Mesh::PrimitiveType::Box);
    std::unique_ptr<Mesh> quad = Mesh::CreatePrimitive(Mesh::PrimitiveType::Quad);
    Material road;
    road.SetRenderQueue(Material::kBackgroundQueue);
    Material house;
    Material unit;
    unit.SetColor({1.0f, 0.85f, 0.3f, 1.0f});

    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({15.0f, 30.0f, -5.0f});
    cameraObject->GetTransform().SetLocalEulerAngles({60.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(20.0f);

    // The fixed seed makes each run of the same build lay out the same map, so timings can be
    // compared.
    std::mt19937 random(3u);
    std::uniform_real_distribution<float> across(0.0f, 30.0f);
    for (int i = 0; i < 200; ++i) {
        GameObject* tile = GameObject::Create("tile");
        // One tile in ten is a house: i = 0, 10, ..., 190 gives 20 houses, and the other 180 are
        // road quads turned by 90 degrees.
        const bool isHouse = i % 10 == 0;
        tile->GetTransform().SetPosition({across(random), isHouse ? 1.0f : 0.0f, across(random)});
        tile->GetTransform().SetLocalEulerAngles({isHouse ? 0.0f : 90.0f, 0.0f, 0.0f});
        tile->GetTransform().SetLocalScale(isHouse ? glm::vec3(3.0f, 2.0f, 3.0f) : glm::vec3(1.0f));
        auto* renderer = tile->AddComponent<MeshRenderer>();
        renderer->SetMesh(isHouse ? box.get() : quad.get());
        renderer->SetMainMaterial(isHouse ? &house : &road);
    }
    const auto units = static_cast<int>(state.range(0));
    std::vector<Transform*> walkers;
    for (int i = 0; i < units; ++i) {
        GameObject* walker = GameObject::Create("unit");
        walker->GetTransform().SetLocalScale(glm::vec3(0.4f));
        auto* renderer = walker->AddComponent<MeshRenderer>();
        renderer->SetMesh(box.get());
        renderer->SetMainMaterial(&unit);
        walkers.push_back(&walker->GetTransform());
    }
    float time = 0.0f;
    // Advances by a fixed 1/60 second per call, not by the clock, so frame n has the same poses
    // however fast the machine is. Walkers sit 0.1 radians apart, and the radius of 12 around 15
    // keeps x and z within 3 to 27, inside the 0 to 30 map.
    auto move = [&walkers, &time] {
        time += 1.0f / 60.0f;
        for (size_t i = 0; i < walkers.size(); ++i) {
            const float angle = static_cast<float>(i) * 0.1f + time;
            walkers[i]->SetPosition(
                {15.0f + std::cos(angle) * 12.0f, 0.2f, 15.0f + std::sin(angle * 0.7f) * 12.0f});
            // 57 roughly turns radians into degrees.
            walkers[i]->SetLocalEulerAngles({0.0f, angle * 57.0f, 0.0f});
        }
    };
    DrawList list;
    SceneDrawListBuilder builder;
    for (int warmUp = 0; warmUp < 60; ++warmUp) {
        move();
        list.Clear(camera->BackgroundColor());
        builder.Build(*camera, list);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        move();
        // Read after the move, so setting transforms cannot count against the draw list.
        const std::uint64_t before = Bench::AllocationCount();
        list.Clear(camera->BackgroundColor());
        builder.Build(*camera, list);
        allocations += Bench::AllocationCount() - before;
    }
    // At least 1, so the division below is defined even if no iteration ran.
    const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    state.counters["commands"] = static_cast<double>(list.Commands().size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // Renderers were given plain addresses of the local meshes and materials, so the scene is
    // emptied while those are still alive.
    scene.Clear();
    if (allocations != 0) {
        state.SkipWithError("a scene draw list allocated");
    }
}
BENCHMARK(SceneDrawList)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
