/*
 * Drains the house a line starts from while the line is connected, and tracks whether the band
 * lies where it may. SetCurrentHouse picks the pace, then SetTargetHouse stretches the band and
 * connects it, after which Update drives the timer that calls SpawnUnit. Called the other way
 * round, the first SpawnUnit would find no house. Separately, the trigger handlers keep the lists
 * of overlapped houses and borders that decide SetAble.
 */
#include "game/Model/Line/LineModel.h"

#include <algorithm>

#include "engine/Physics/Collider.h"
#include "game/Balance/GameBalance.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/Layers.h"

namespace Game::Model::Line {

namespace {

// Erases a single match, which is enough because Remember never leaves an object listed twice. An
// object that is not listed changes nothing.
void Forget(std::vector<Engine::Ref<Engine::GameObject>>& objects, const Engine::GameObject& object) {
    const auto found =
        std::find_if(objects.begin(), objects.end(),
                     [&object](const Engine::Ref<Engine::GameObject>& ref) { return ref.Get() == &object; });
    if (found != objects.end()) {
        objects.erase(found);
    }
}

// Each object once: a collider that is switched off and on again while it overlaps enters again
// without having left.
void Remember(std::vector<Engine::Ref<Engine::GameObject>>& objects, Engine::GameObject& object) {
    Forget(objects, object);
    objects.emplace_back(&object);
}

}  // namespace

// The timer is paused until SetConnected(true), and its target of 1 second holds until
// SetCurrentHouse replaces it.
LineModel::LineModel()
    : _spawnUnitDelay(std::make_unique<Numbers::GameProgress>(
          Enums::GameParamType::Timer, std::make_shared<Numbers::BigNumber>(1.0), true)) {
    _spawnUnitDelay->Pause();
    _spawnUnitDelay->CompletedEvent.Subscribe(this, &LineModel::SpawnUnit);
}

Korvel::Model::BaseModel& LineModel::Start() {
    _borders.clear();
    _houses.clear();
    // The band may come from the pool in the invalid look of an earlier line.
    SetAble(true);
    return ModelWithView::Start();
}

void LineModel::Update(float deltaTime) {
    _spawnUnitDelay->Change(deltaTime, true);
    BaseModel::Update(deltaTime);
}

void LineModel::SetPosition(glm::vec3 position) {
    if (View::LineView* view = View()) {
        view->GetTransform().SetPosition(position);
    }
}

void LineModel::SetLocalScale(glm::vec3 scale) {
    if (View::LineView* view = View()) {
        view->GetTransform().SetLocalScale(scale);
    }
}

void LineModel::SetCurrentHouse(View::HouseView& house) {
    _currentHouse = &house;
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    // Without a balance the timer keeps the target it already had.
    if (balance == nullptr) {
        return;
    }
    const std::shared_ptr<House::HouseModel> model = house.Model();
    const bool energy = model != nullptr && model->HouseParam().HouseType == House::HouseType::Energy;
    _spawnUnitDelay->SetTargetValue(energy ? balance->EnergyUnitSpawnDelay : balance->UnitSpawnDelay);
}

void LineModel::SetTargetHouse(View::HouseView& house) {
    _targetHouse = &house;
    SetEndPosition(house.GetTransform().Position());
    SetConnected(true);
}

void LineModel::SetEndPosition(glm::vec3 position) {
    if (View::LineView* view = View()) {
        view->ResizeToPosition(position);
    }
}

void LineModel::SetConnected(bool value) {
    _isConnected = value;
    if (!value) {
        StopSpawn();
        return;
    }
    // The first unit is taken at once instead of after a full delay; SpawnUnit also resets the
    // timer, so the next one waits the whole interval.
    SpawnUnit();
    _spawnUnitDelay->Play();
}

void LineModel::SetAble(bool value) {
    _able = value;
    if (View::LineView* view = View()) {
        view->ChangeMesh();
    }
}

void LineModel::SpawnUnit() {
    const View::HouseView* house = _currentHouse.Get();
    const std::shared_ptr<House::HouseModel> model = house != nullptr ? house->Model() : nullptr;
    if (model != nullptr) {
        const int count = model->Health();
        // A complete house gives only its surplus: with a MaxCount of 10 and a count of 12 it
        // gives two units and stops at 10. A house not yet complete gives until it is empty.
        // Sources count as complete from their start, so the first rule holds for them too.
        const bool spare = model->IsCompleted() ? count > model->HouseParam().MaxCount : count > 0;
        if (spare) {
            model->TakeOneUnit();
        }
    }
    _spawnUnitDelay->SetValue(0.0, false);
}

void LineModel::StopSpawn() {
    _spawnUnitDelay->Pause();
}

void LineModel::Destroy() {
    DestroyView();
}

void LineModel::OnTriggerEnter(Engine::Collider& other) {
    // Entries of destroyed objects go first, so they are not counted against the limit on houses.
    ForgetDestroyed();
    Engine::GameObject& object = other.GetGameObject();
    const int layer = other.Layer();
    if (layer == Layers::kHouses) {
        Remember(_houses, object);
        if (HouseCount() > kMaximumHouses) {
            SetAble(false);
        }
    }
    if (layer == Layers::kBorders) {
        Remember(_borders, object);
        SetAble(false);
    }
}

// Entering can only disable the line; enabling it again happens here, after the object left is off
// its list.
void LineModel::OnTriggerExit(Engine::Collider& other) {
    ForgetDestroyed();
    const int layer = other.Layer();
    if (layer == Layers::kHouses) {
        Forget(_houses, other.GetGameObject());
    } else if (layer == Layers::kBorders) {
        Forget(_borders, other.GetGameObject());
    }
    UpdateAble();
}

void LineModel::ForgetDestroyed() {
    const auto gone = [](const Engine::Ref<Engine::GameObject>& object) { return !object; };
    std::erase_if(_houses, gone);
    std::erase_if(_borders, gone);
}

void LineModel::UpdateAble() {
    // Both conditions must hold: leaving a border does not enable a line that still crosses too
    // many houses.
    if (_borders.empty() && HouseCount() <= kMaximumHouses) {
        SetAble(true);
    }
}

}  // namespace Game::Model::Line
