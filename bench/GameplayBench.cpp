#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/MeasureFrames.h"
#include "engine/Core/Time.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Tween/Tweens.h"
#include "game/Balance/GameBalance.h"
#include "game/GameTypes.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/View/Path/PathView.h"
#include "game/View/UnitView.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/Pool.h"

namespace {

using Korvel::Model::Models;
using Korvel::Pooling::Pool;
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// A balance of its own, in a scratch assets folder: the walk reads its speeds from it.
struct ScratchBalance {
    ScratchBalance() : Folder(fs::temp_directory_path() / "lamplight-gameplay-bench") {
        fs::create_directories(Folder);
        std::ofstream(Folder / "GameBalance.json")
            << R"({"$type": "GameBalance", "UnitSpeed": 2.0, "MaxPointDisatence": 0.3, "MaxHouseLevel": 3,
                   "GrowUpDelay": 0.5, "DistanceBetweenUnit": 0.6})";
        Engine::Application::SetAssetsPath(Folder.string());
    }
    ~ScratchBalance() {
        Engine::Resources::UnloadAll();
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }
    fs::path Folder;
};

// Steady play: N units walking one long path (one bounded step each per frame, their triggers in the
// physics step) and twenty houses whose three timers tick, as the game's frame runs them (tweens,
// trigger physics, models, end of frame). Fails if a frame allocates.
void GameplayFrame(benchmark::State& state) {
    const ScratchBalance balance;
    Game::RegisterTypes();
    Models::Clear();
    Pool::Init();
    Engine::Scene& scene = Engine::Scene::Active();

    // The path: far longer than the units walk during the measurement, so the leader never stops it.
    Engine::GameObject* pathObject = Engine::GameObject::Create("Path");
    auto* path = pathObject->AddComponent<Game::View::Path::PathView>();
    for (int i = 0; i < 20000; ++i) {
        Engine::GameObject* point = Engine::GameObject::Create("Point", &pathObject->GetTransform());
        point->GetTransform().SetPosition({static_cast<float>(i % 2) * 0.5f, 0.0f, static_cast<float>(i)});
        path->PathElements.emplace_back(&point->GetTransform());
    }
    path->Init();

    // A unit template made in code (the shipped one has meshes and clips the walk does not need).
    Engine::GameObject* shelf = Engine::GameObject::Create("Shelf");
    shelf->SetActive(false);
    Engine::GameObject* unitTemplate = Engine::GameObject::Create("Unit", &shelf->GetTransform());
    unitTemplate->SetLayer(14);
    auto* unitView = unitTemplate->AddComponent<Game::View::UnitView>();
    unitTemplate->AddComponent<Engine::Rigidbody>();
    auto* trigger = unitTemplate->AddComponent<Engine::SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.15f);
    Pool::Spawn(unitView, static_cast<int>(state.range(0)));

    auto units = Models::Add<Game::Model::Unit::UnitContainer>();
    auto houses = Models::Add<Game::Model::House::HouseContainer>();
    for (int i = 0; i < 20; ++i) {
        Game::Balance::HouseParam row;
        row.Id = i + 1;
        row.ActiveOnStart = i % 2 == 0;
        row.TimeToGenerate = 0.25f;
        row.SpawnDelay = 0.1f;
        row.StartCount = 10;
        row.MaxCount = 10;
        houses->CreateHouse(row);
    }
    Models::Start();
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto unit = units->SpawnUnit(nullptr, nullptr, path);
        unit->SetPosition({0.0f, 0.0f, -0.6f * static_cast<float>(i)});  // a spaced column behind the start
    }

    auto frame = [&scene] {
        Engine::Time::BeginFrame(kFrame);
        Engine::Tweens::ManualUpdate(kFrame, kFrame);
        Engine::Physics::Step();
        Models::Update(kFrame);
        scene.EndOfFrame();
    };
    for (int warmUp = 0; warmUp < 120; ++warmUp) {
        frame();  // the physics buffers and the sources' first-send wait settle
    }
    const std::uint64_t allocations = Bench::MeasureFrames(state, "allocs_per_frame", [&] { frame(); });
    const bool walking = path->PathState() == Game::View::Path::PathState::Move;

    Engine::Tweens::KillAll();
    Models::Clear();
    Pool::Reset();
    scene.Clear();
    Engine::Time::Reset();
    if (!walking) {
        state.SkipWithError("the path stopped: the measurement walked nobody");
    } else if (allocations != 0) {
        state.SkipWithError(("a gameplay frame allocated: " + std::to_string(allocations)).c_str());
    }
}
BENCHMARK(GameplayFrame)->Arg(50)->Arg(500)->Iterations(3000);

}  // namespace
