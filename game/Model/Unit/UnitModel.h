#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "game/View/UnitView.h"
#include "korvel/Model/ModelWithView.h"

namespace Engine {
class Collider;
}

namespace Game::View {
class HouseView;
}

namespace Game::View::Path {
class PathView;
}

namespace Game::Model {
class GameEffectModel;
}

namespace Game::Model::Unit {

class UnitContainer;

// One walker sent along a path by a source house. It walks from point to point at a constant speed
// while its path moves. The first unit ever sent along a path leads it: when it reaches the end it
// stops the path (and at a junction asks the player for a branch); when it touches another unit
// while the path moves, the level is lost.
class UnitModel : public Korvel::Model::ModelWithView<View::UnitView> {
  public:
    using ModelWithView::SpawnView;

    // A view from the pool, and the unit's place in the path's column.
    UnitModel& SpawnView(Engine::Transform* root, View::Path::PathView* path, bool activate,
                         const Korvel::Tools::Predicate<View::UnitView>& predicate);
    // Puts the unit at the first point of its path.
    Korvel::Model::BaseModel& Start() override;
    void SetDestination(View::HouseView* currentHouse, View::HouseView* targetHouse, float speedCoefficient);
    // The walk: at most one bounded step towards the current point per frame.
    void Update(float deltaTime) override;

    // Takes the unit off the map: a lamp flash where it was, and its view back to the pool.
    void Destroy();
    // Absorbed by the house it walked into.
    void OnDestinationReached();
    // An environment house took the unit in during the physics step; it leaves before the next walk.
    bool ReachedDestination() const { return _reachedDestination; }
    void CheckLastPoint();
    // The arrival radius for the current point.
    float GetDistance() const;
    void LookAt(const Engine::Transform* target);
    // Places the view in the world.
    void SetPosition(glm::vec3 position);
    void Shake();
    void IncSpeed(float coefficient);
    void SetStartSpeed();

    // What the unit's trigger touched: a house, another unit or a road tile.
    void OnTriggerEnter(Engine::Collider& other);

    float Speed() const { return _speed; }
    float CurrentSpeed() const { return _currentSpeed; }
    int PathIndex() const { return _pathIndex; }
    Engine::Transform* PoinInPath() const { return _poinInPath.Get(); }
    View::Path::PathView* Path() const { return _path.Get(); }
    std::shared_ptr<UnitModel> EarlyUnit() const { return _earlyUnit.lock(); }

    // Raised when the unit is taken off the map.
    Engine::Event<UnitModel&> DieFirst;
    // The leader of its path: the first unit ever sent along it.
    bool IsFirst = false;
    // The unit sent just after this one on the same path.
    std::weak_ptr<UnitModel> NextModel;

  private:
    void ArriveAt(View::Path::PathView& path);
    // Whether the current point is the path's last place.
    bool AtLastIndex(const View::Path::PathView& path) const;

    std::weak_ptr<UnitContainer> _unitContainer;
    Engine::Ref<View::HouseView> _destinationHouse;
    float _speed = 0.0f;         // scene units per second
    float _currentSpeed = 0.0f;  // _speed times the container's boost coefficient
    std::weak_ptr<GameEffectModel> _gameEffectModel;
    Engine::Ref<View::Path::PathView> _path;
    float _maxDistance = 0.1f;    // scene units: arrival radius for ordinary points
    float _pointDistance = 0.0f;  // scene units: the leader's arrival radius for the path's end
    int _pathIndex = 0;
    std::weak_ptr<UnitModel> _earlyUnit;
    bool _moveToLastPoint = false;
    Engine::Ref<Engine::Transform> _poinInPath;
    bool _reachedDestination = false;
};

}  // namespace Game::Model::Unit
