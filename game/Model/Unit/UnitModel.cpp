/*
 * Walks one unit along its path's points and turns what it meets into a stopped path, a lost level
 * or its own removal. Joining the path's column decides whether the unit leads, and the later
 * steps depend on that. The path's state is shared by its units: once the leader stops it, the
 * followers' updates return early too. Touching an environment house only sets a flag, which the
 * container acts on before the next walk.
 */
#include "game/Model/Unit/UnitModel.h"

#include <glm/geometric.hpp>

#include "engine/Physics/Collider.h"
#include "engine/Scene/GameObject.h"
#include "game/Balance/GameBalance.h"
#include "game/Enums/GameEffectType.h"
#include "game/Model/GameEffectModel.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/ILevelFlow.h"
#include "game/Model/Layers.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/View/HouseView.h"
#include "game/View/Path/PathPoint.h"
#include "game/View/Path/PathView.h"
#include "game/View/Road/RoadView.h"
#include "korvel/Model/Models.h"

namespace Game::Model::Unit {

using Korvel::Model::Models;
using View::Path::PathState;
using View::Path::PathView;

namespace {

// Moves `from` towards `to` by at most `maxStep`, never past it.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 offset = to - from;
    const float distance = glm::length(offset);
    // The test for 0 keeps a negative step from dividing by zero. Otherwise the offset is scaled:
    // from the origin to (3, 4, 0), 5 away, a step of 1 gives a factor of 0.2 and ends at (0.6,
    // 0.8, 0).
    if (distance <= maxStep || distance == 0.0f) {
        return to;
    }
    return from + offset * (maxStep / distance);
}

}  // namespace

UnitModel& UnitModel::SpawnView(Engine::Transform* root, PathView* path, bool activate,
                                const Korvel::Tools::Predicate<View::UnitView>& predicate) {
    ModelWithView::SpawnView(root, activate, predicate);
    _path = path;
    if (path == nullptr) {
        return *this;
    }
    // LastUnit has to be read before this unit replaces it. The links between neighbours are weak,
    // so the column does not keep its units alive in a cycle.
    _earlyUnit = path->LastUnit;
    const std::shared_ptr<UnitModel> self = std::static_pointer_cast<UnitModel>(shared_from_this());
    if (const std::shared_ptr<UnitModel> early = path->LastUnit) {
        early->NextModel = self;
    } else {
        IsFirst = true;
    }
    // Only the first unit ever sent leads: the lead is not handed on when the leader goes.
    path->LastUnit = self;
    return *this;
}

Korvel::Model::BaseModel& UnitModel::Start() {
    _unitContainer = Models::Get<UnitContainer>();
    _gameEffectModel = Models::Get<GameEffectModel>();
    if (const Balance::GameBalance* balance = Balance::GameBalance::Instance()) {
        _pointDistance = balance->MaxPointDisatence;
    }
    if (const PathView* path = _path.Get()) {
        _poinInPath = path->GetPathPoint(_pathIndex);
    }
    // The unit starts on point 0, which is also its first target, so on a longer path its first
    // moving update arrives there at once and turns it to point 1.
    if (const Engine::Transform* point = _poinInPath.Get()) {
        SetPosition(point->Position());
    }
    if (View::UnitView* view = View()) {
        // Called for followers too, as a pooled view may last have shown a leader.
        view->ShowLeader(IsFirst);
    }
    return ModelWithView::Start();
}

void UnitModel::SetDestination(View::HouseView* currentHouse, View::HouseView* targetHouse,
                               float speedCoefficient) {
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    const std::shared_ptr<House::HouseModel> sender =
        currentHouse != nullptr ? currentHouse->Model() : nullptr;
    const bool energy = sender != nullptr && sender->HouseParam().HouseType == House::HouseType::Energy;
    if (balance != nullptr) {
        _speed = energy ? balance->EnergyUnitSpeed : balance->UnitSpeed;
    }
    _destinationHouse = targetHouse;
    // _speed stays unboosted so that SetStartSpeed can return to it: with a speed of 2 and a
    // coefficient of 1.5 the unit walks at 3.
    _currentSpeed = _speed * speedCoefficient;
}

float UnitModel::GetDistance() const {
    return _moveToLastPoint && IsFirst ? _pointDistance : _maxDistance;
}

bool UnitModel::AtLastIndex(const PathView& path) const {
    // By place, not by point: a path that comes round through the same junction again holds that
    // point twice, and only its last place is the end.
    return static_cast<std::size_t>(_pathIndex) + 1 >= path.PathElements.size();
}

// ArriveAt calls this after raising the index, so it tests the point now walked to, and the
// leader's wider or narrower end radius applies for that whole last stretch.
void UnitModel::CheckLastPoint() {
    const PathView* path = _path.Get();
    if (!_moveToLastPoint && IsFirst && path != nullptr && AtLastIndex(*path)) {
        _moveToLastPoint = true;
    }
}

void UnitModel::Update(float deltaTime) {
    PathView* path = _path.Get();
    if (path == nullptr || path->PathState() == PathState::Stopped) {
        return;
    }
    View::UnitView* view = View();
    const Engine::Transform* target = _poinInPath.Get();
    if (view != nullptr && target != nullptr) {
        const float radius = GetDistance();
        const glm::vec3 offset = target->Position() - view->transform().Position();
        // Squared lengths are compared, which saves a root: a radius of 0.1 means under 0.01.
        if (glm::dot(offset, offset) < radius * radius) {
            ArriveAt(*path);
        }
    }
    // ArriveAt may have changed the target or stopped the path, so both are looked at again; a
    // leader that has just stopped its path takes no step this frame.
    view = View();
    target = _poinInPath.Get();
    if (view != nullptr && target != nullptr && path->PathState() == PathState::Move) {
        Engine::Transform& body = view->transform();
        // A step that would pass the point ends on it and the rest is dropped: at speed 4 over
        // 0.05 s the step is 0.2, and a point 0.15 away is simply reached.
        body.SetPosition(MoveTowards(body.Position(), target->Position(), _currentSpeed * deltaTime));
    }
    BaseModel::Update(deltaTime);
}

void UnitModel::ArriveAt(PathView& path) {
    if (!AtLastIndex(path)) {
        Engine::Transform* next = path.GetPathPoint(_pathIndex + 1);
        _poinInPath = next;
        ++_pathIndex;
        CheckLastPoint();
        LookAt(next);
        return;
    }
    if (!IsFirst) {
        // A follower at the end waits there for the path to grow.
        return;
    }
    Engine::Transform* last = path.LastPathPoint();
    // Stopped is set before the choice, so that it cannot overwrite a state ChooseWay sets. An end
    // that is no junction just leaves the path stopped.
    path.SetState(PathState::Stopped);
    if (auto* junction =
            last != nullptr ? last->GetGameObject().GetComponent<View::Path::PathPoint>() : nullptr) {
        const std::size_t count = path.PathElements.size();
        if (count < 2) {
            Engine::Log::Error("Path '{}' starts on junction '{}': there is no way back to hide",
                               path.GetGameObject().Name(), junction->GetGameObject().Name());
        }
        // The place before the junction is where the unit came from: of 4 places the junction is 3
        // and the way back 2. With a single place, count - 2 would wrap, hence the null.
        path.ChooseWay(junction, count >= 2 ? path.PathElements[count - 2].Get() : nullptr);
        // The index stays on the junction, so once the path grows the leader closes in on it with
        // the ordinary radius and then goes on to the new point.
        _moveToLastPoint = false;
    }
}

void UnitModel::OnTriggerEnter(Engine::Collider& other) {
    switch (other.Layer()) {
        case Layers::kHouses: {
            const auto* house = other.GetGameObject().GetComponent<View::HouseView>();
            const std::shared_ptr<House::HouseModel> model = house != nullptr ? house->Model() : nullptr;
            if (model != nullptr && model->HouseParam().HouseType == House::HouseType::Environment) {
                // Not at once: taking the unit off now would switch its trigger off before the house
                // has heard of the touch, and the house would not count it.
                _reachedDestination = true;
            }
            break;
        }
        case Layers::kUnits: {
            PathView* path = _path.Get();
            // Only the leader answers, and only while the path is not stopped; stopping it below
            // keeps further touches from losing the level again.
            if (IsFirst && path != nullptr && path->PathState() != PathState::Stopped) {
                if (const std::shared_ptr<ILevelFlow> flow = Models::Get<ILevelFlow>()) {
                    View::UnitView* view = View();
                    flow->LoseLevel(LossCause::UnitsCollided(view != nullptr ? view->transform().Position()
                                                                             : glm::vec3(0.0f)));
                }
                path->SetState(PathState::Stopped);
            }
            break;
        }
        case Layers::kRoads:
            if (auto* road = other.GetGameObject().GetComponent<View::Road::RoadView>()) {
                road->ChangeMaterial();
            }
            break;
        default:
            break;
    }
}

void UnitModel::OnDestinationReached() {
    if (const std::shared_ptr<UnitContainer> container = _unitContainer.lock()) {
        // Leaving through the container also erases the unit from All, which the container's
        // update loop relies on to move on.
        container->Destroy(*this);
    } else {
        Destroy();
    }
}

void UnitModel::Destroy() {
    _currentSpeed = _speed;
    // Listeners and the lamp come before DestroyView, while the view can still tell where the unit
    // was.
    DieFirst.Raise(*this);
    if (View::UnitView* view = View()) {
        if (const std::shared_ptr<GameEffectModel> effects = _gameEffectModel.lock()) {
            effects->Play(Enums::GameEffectType::LampEffect, view->transform().Position());
        }
    }
    DestroyView();
}

void UnitModel::LookAt(const Engine::Transform* target) {
    if (View::UnitView* view = View(); view != nullptr && target != nullptr) {
        view->LookAt(*target);
    }
}

void UnitModel::SetPosition(glm::vec3 position) {
    if (View::UnitView* view = View()) {
        view->transform().SetPosition(position);
    }
}

void UnitModel::Shake() {
    if (View::UnitView* view = View()) {
        view->Shake();
    }
}

void UnitModel::IncSpeed(float coefficient) {
    // Calls compound, so the container guards against repeated boosts.
    _currentSpeed *= coefficient;
}

void UnitModel::SetStartSpeed() {
    _currentSpeed = _speed;
}

}  // namespace Game::Model::Unit
