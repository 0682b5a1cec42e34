/*
 * Holds the growing list of points and the state that decides whether a swipe counts. A swipe is
 * taken only when the path is Stopped and ChooseWay has set a junction; TakeSwipe then appends the
 * branch, clears the junction and sets the path moving again.
 */
#include "game/View/Path/PathView.h"

#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/Model/Unit/UnitModel.h"
#include "game/View/HouseView.h"
#include "game/View/Path/PathPoint.h"

namespace Game::View::Path {

void PathView::Fields(Engine::FieldVisitor& visitor) {
    BaseView::Fields(visitor);
    visitor("_target", _target);
    visitor("_movementDirection", _movementDirection);
    visitor("_moveTo", _moveTo);
    visitor("PathElements", PathElements);
}

void PathView::Init() {
    _pathState = View::Path::PathState::Move;
    BaseView::Init();
}

void PathView::SetState(View::Path::PathState pathState) {
    // Set before the event is raised, so listeners already read the new state.
    _pathState = pathState;
    if (pathState == View::Path::PathState::Stopped) {
        Stopped.Raise();
    }
}

Engine::Transform* PathView::GetPathPoint(int index) const {
    if (PathElements.empty()) {
        return nullptr;
    }
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // points, 2 gives the third, and both 5 and -1 fall through to the last.
    if (index >= 0 && static_cast<std::size_t>(index) < PathElements.size()) {
        return PathElements[static_cast<std::size_t>(index)].Get();
    }
    return LastPathPoint();
}

Engine::Transform* PathView::LastPathPoint() const {
    return PathElements.empty() ? nullptr : PathElements.back().Get();
}

void PathView::AddPathElements(const std::vector<Engine::Ref<Engine::Transform>>& pathElements) {
    // The argument must not be PathElements itself: inserting a vector's own range into it is
    // undefined.
    PathElements.insert(PathElements.end(), pathElements.begin(), pathElements.end());
}

void PathView::ChooseWay(PathPoint* pathPoint, const Engine::Transform* lastPoint) {
    // A null junction is stored too, which makes TakeSwipe ignore swipes.
    _currentPathPoint = pathPoint;
    if (pathPoint != nullptr) {
        pathPoint->ActivateArrow(lastPoint);
    }
}

void PathView::TakeSwipe(Model::SwipeType swipeType) {
    PathPoint* junction = _currentPathPoint.Get();
    if (_pathState != View::Path::PathState::Stopped || junction == nullptr) {
        return;
    }
    for (const Way& way : junction->Ways()) {
        // The arrow must be visible, not just present: this is what refuses the way back and
        // branches without points. It has to be tested before DeactivateArrow hides the arrows.
        if (way.SwipeType != swipeType || !way.Arrow || !way.Arrow->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        AddPathElements(way.PathPoints);
        junction->DeactivateArrow();
        _currentPathPoint = nullptr;
        // Straight to Move: only stops are announced.
        _pathState = View::Path::PathState::Move;
        return;
    }
}

}  // namespace Game::View::Path
