#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Scene/Transform.h"
#include "game/Model/SwipeType.h"
#include "game/View/Path/PathState.h"
#include "korvel/View/BaseView.h"

namespace Game::Model::Unit {
class UnitModel;
}

namespace Game::View {
class HouseView;
}

namespace Game::View::Path {

class PathPoint;

// A path that units walk from their source house: an ordered list of points that grows as the player
// picks branches at junctions. The map authors its first stretch; each map is a fresh copy, so what a
// level adds never outlives it. When the path's leader reaches the end the path stops; at a junction
// it then waits for a swipe.
class PathView : public Korvel::View::BaseView {
  public:
    std::string_view TypeName() const override { return "PathView"; }
    // "_target", "_movementDirection", "_moveTo", "PathElements".
    void Fields(Engine::FieldVisitor& visitor) override;

    // The path moves from the start.
    void Init() override;

    View::Path::PathState PathState() const { return _pathState; }
    // Stopping raises Stopped, also when the path was stopped already.
    void SetState(View::Path::PathState pathState);

    // The point at `index`, or the last point for an index past the end; nullptr for an empty path.
    Engine::Transform* GetPathPoint(int index) const;
    Engine::Transform* LastPathPoint() const;
    void AddPathElements(const std::vector<Engine::Ref<Engine::Transform>>& pathElements);
    // Makes `pathPoint` the junction that waits for the player and shows its arrows, all but that
    // of the branch that starts at `lastPoint`.
    void ChooseWay(PathPoint* pathPoint, const Engine::Transform* lastPoint);
    // The player's swipe: at a junction with a visible arrow of that direction, appends the branch
    // and moves on; otherwise nothing happens.
    void TakeSwipe(Model::SwipeType swipeType);

    HouseView* Target() const { return _target.Get(); }
    PathPoint* CurrentPathPoint() const { return _currentPathPoint.Get(); }

    // The points in walking order; units are placed at the first one when they are sent.
    std::vector<Engine::Ref<Engine::Transform>> PathElements;
    // The unit sent last along this path; the first one ever sent leads it.
    std::shared_ptr<Model::Unit::UnitModel> LastUnit;
    Engine::Event<> Stopped;

  private:
    Engine::Ref<HouseView> _target;
    int _movementDirection = 1;
    int _moveTo = 0;
    Engine::Ref<PathPoint> _currentPathPoint;
    View::Path::PathState _pathState = View::Path::PathState::Stopped;
};

}  // namespace Game::View::Path
