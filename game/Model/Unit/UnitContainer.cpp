/*
 * Runs the units of a level as a group: sends them, walks them, boosts them and takes them off the
 * map. A spawned unit gets its view and place on the path before it starts, then a speed scaled by
 * the shared boost coefficient. Each frame first removes the units that have arrived and then
 * walks the rest. A single subscription per path shakes that path's units when it stops; it
 * captures the container, so it has to be dropped before the container goes.
 */
#include "game/Model/Unit/UnitContainer.h"

#include <algorithm>
#include <vector>

#include "game/Balance/GameBalance.h"
#include "game/MainGame.h"
#include "game/Model/GameEffectModel.h"
#include "game/View/Path/PathView.h"
#include "game/View/UnitView.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/Pool.h"

namespace Game::Model::Unit {

UnitContainer::~UnitContainer() {
    StopListening();
}

Korvel::Model::BaseModel& UnitContainer::Init() {
    _speedCoefficient = 1.0f;
    // BoostTimer() dereferences this timer, so Init has to run first. Without a balance its
    // duration is 0.
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    const double duration = balance != nullptr ? balance->SpeedBoostDutration : 0.0;
    _boostTimer = std::make_unique<Numbers::GameProgress>(
        Enums::GameParamType::Timer, std::make_shared<Numbers::BigNumber>(duration), true);
    _boostTimer->Pause();
    return BaseModel::Init();
}

void UnitContainer::Update(float deltaTime) {
    if (_boostTimer != nullptr) {
        _boostTimer->Change(deltaTime, true);
    }
    // Units that walked into an environment house during the physics step leave before the walk.
    for (std::size_t i = 0; i < All.size();) {
        // The arrived unit is erased from All through Destroy, so the index stays put: when B
        // leaves A, B, C, C slides into slot 1 and is looked at next.
        if (All[i]->ReachedDestination()) {
            All[i]->OnDestinationReached();
        } else {
            ++i;
        }
    }
    ModelsContainer::Update(deltaTime);
}

void UnitContainer::Prepare(std::size_t units, View::Path::PathView* path) {
    ListenToStops(path);
    Reserve(units);
    // Each unit flashes as it leaves the map, and they may all leave at once.
    if (auto effects = Korvel::Model::Models::Get<GameEffectModel>()) {
        effects->PrepareLamps(units);
    }
    // Parked views stay woken, so only a level that needs more of them than any before wakes them.
    if (units <= _wokenViews) {
        return;
    }
    _wokenViews = units;
    std::vector<View::UnitView*> woken;
    woken.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        // All the views are taken before any goes back; returned one by one, the same view could
        // come out of the pool each time.
        if (View::UnitView* view = Korvel::Pooling::Pool::Pop<View::UnitView>(MainGame::UnitContainer())) {
            woken.push_back(view);
        }
    }
    Korvel::Pooling::Pool::PushAllToPoolAndClear(woken);
}

std::shared_ptr<UnitModel> UnitContainer::SpawnUnit(View::HouseView* currentHouse,
                                                    View::HouseView* targetHouse,
                                                    View::Path::PathView* path) {
    ListenToStops(path);
    std::shared_ptr<UnitModel> unit = Create(true);
    // SpawnView comes before Start, which reads the path, the view and IsFirst that it sets.
    unit->SpawnView(MainGame::UnitContainer(), path, true, {});
    unit->Start();
    unit->SetDestination(currentHouse, targetHouse, _speedCoefficient);
    return unit;
}

void UnitContainer::ListenToStops(View::Path::PathView* path) {
    if (path == nullptr) {
        return;
    }
    // Paths of a map that is gone took their listeners with them.
    std::erase_if(_stopListeners, [](const StopListener& listener) { return !listener.Path; });
    // A second subscription to the same path would shake its units twice at each stop.
    if (std::any_of(_stopListeners.begin(), _stopListeners.end(),
                    [path](const StopListener& listener) { return listener.Path.Get() == path; })) {
        return;
    }
    Engine::Ref<View::Path::PathView> listened = path;
    const Engine::EventToken token = path->Stopped.Subscribe([this, listened] {
        if (const View::Path::PathView* stopped = listened.Get()) {
            ShakeUnitsOn(*stopped);
        }
    });
    _stopListeners.push_back({listened, token});
}

void UnitContainer::StopListening() {
    for (const StopListener& listener : _stopListeners) {
        if (View::Path::PathView* path = listener.Path.Get()) {
            path->Stopped.Unsubscribe(listener.Token);
        }
    }
    _stopListeners.clear();
}

void UnitContainer::ShakeUnitsOn(const View::Path::PathView& path) {
    for (const std::shared_ptr<UnitModel>& unit : All) {
        if (unit->Path() == &path) {
            unit->Shake();
        }
    }
}

void UnitContainer::Destroy(UnitModel& model) {
    // Held until the end of this call: the container may own the last reference.
    const std::shared_ptr<Korvel::Model::BaseModel> keep = model.shared_from_this();
    // The unit is still in All while its DieFirst handlers run; it is erased only afterwards.
    model.Destroy();
    std::erase_if(All, [&model](const std::shared_ptr<UnitModel>& unit) { return unit.get() == &model; });
}

void UnitContainer::IncSpeedAll(float coefficient) {
    // IncSpeed multiplies the current speed, so a second boost would compound: speed 3 boosted by
    // 2 is 6, and again 12. A coefficient of 0 passes and halts the units; no later multiplication
    // revives them, only SetStartSpeedAll.
    if (coefficient != 0.0f && _speedCoefficient > 1.0f) {
        return;
    }
    if (coefficient > 0.0f && _boostTimer != nullptr) {
        _boostTimer->Play();
    }
    _speedCoefficient = coefficient;
    for (const std::shared_ptr<UnitModel>& unit : All) {
        unit->IncSpeed(coefficient);
    }
}

void UnitContainer::SetStartSpeedAll() {
    if (_boostTimer != nullptr) {
        _boostTimer->Pause();
    }
    _speedCoefficient = 1.0f;
    for (const std::shared_ptr<UnitModel>& unit : All) {
        unit->SetStartSpeed();
    }
}

void UnitContainer::ClearAll() {
    _speedCoefficient = 1.0f;
    // _wokenViews is not reset here, since the views stay woken in the pool between levels.
    StopListening();
    // Destroying a unit may run handlers that touch the container: walk a snapshot.
    const std::vector<std::shared_ptr<UnitModel>> units = std::move(All);
    All.clear();
    for (const std::shared_ptr<UnitModel>& unit : units) {
        unit->Destroy();
    }
}

}  // namespace Game::Model::Unit
