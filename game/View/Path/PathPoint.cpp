/*
 * Pairs each branch of a junction with an arrow object, then shows or hides those arrows as the
 * junction starts and stops waiting for a swipe. Init has to run first: until it sets a branch's
 * Arrow, switching that arrow does nothing. The tutorial hand follows _firstPoint, which stays set
 * until the first DeactivateArrow.
 */
#include "game/View/Path/PathPoint.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/GameCamera.h"
#include "game/View/MapView.h"
#include "game/View/Path/TutorialHand.h"

namespace Game::View::Path {

void PathPoint::Fields(Engine::FieldVisitor& visitor) {
    BaseView::Fields(visitor);
    visitor("_ways", _ways);
    visitor("_firstPoint", _firstPoint);
    visitor("_hint", _hint);
}

void PathPoint::Init() {
    Engine::Transform& self = transform();
    _point = self.ChildCount() > 0 ? &self.GetChild(0) : nullptr;
    // Emptied first, so a repeated Init does not list the same arrows twice.
    _arrows.clear();
    if (_point) {
        for (ArrowView* arrow : _point->GetGameObject().GetComponentsInChildren<ArrowView>()) {
            _arrows.emplace_back(arrow);
        }
    }
    // Hides every arrow found, even one whose direction no branch uses; later switching goes
    // through the branches, so such an arrow stays hidden.
    for (const Engine::Ref<ArrowView>& arrow : _arrows) {
        arrow->GetGameObject().SetActive(false);
    }
    for (Way& way : _ways) {
        ArrowView* chosen = nullptr;
        for (const Engine::Ref<ArrowView>& arrow : _arrows) {
            if (arrow->SwipeType() == way.SwipeType) {
                chosen = arrow.Get();
                break;
            }
        }
        if (chosen == nullptr) {
            Engine::Log::Error(
                "Junction '{}' has no {} arrow under its first child; the junction object itself stands "
                "for that branch's arrow",
                GetGameObject().Name(), Engine::EnumName(way.SwipeType));
            // This arrow is chosen after the hiding loop and is not put in _arrows, so Init leaves
            // the junction object active; SetArrowActive later switches that whole object for the
            // branch.
            chosen = GetGameObject().AddComponent<ArrowView>();
        }
        way.Arrow = &chosen->transform();
        if (way.PathPoints.empty()) {
            Engine::Log::Error("Junction '{}': its {} branch has no points; it is never offered",
                               GetGameObject().Name(), Engine::EnumName(way.SwipeType));
        }
    }
    BaseView::Init();
}

void PathPoint::SetArrowActive(const Way& way, bool active) {
    if (way.Arrow) {
        way.Arrow->GetGameObject().SetActive(active);
    }
}

void PathPoint::ActivateArrow(const Engine::Transform* lastPoint) {
    if (_firstPoint) {
        if (const Engine::Camera* camera = GameCamera::EngineCam()) {
            const glm::vec3 viewport = camera->WorldToViewportPoint(transform().Position());
            TutorialHand::ShowHandTutorial(glm::vec2(viewport.x, viewport.y));
        }
    }
    bool hintOffered = false;
    // Only a branch's first point is compared. With a forward branch starting at A and a left one
    // at B, a lastPoint of B shows forward and hides left, and a hint for left then counts as not
    // offered.
    for (const Way& way : _ways) {
        // A branch without points leads nowhere: it stays hidden.
        const bool isWayBack = way.PathPoints.empty() || way.PathPoints.front() == lastPoint;
        SetArrowActive(way, !isWayBack);
        hintOffered = hintOffered || (!isWayBack && static_cast<int>(way.SwipeType) == _hint);
    }
    // Runs after the loop because hintOffered is final only then, and after ShowHandTutorial
    // because the drag plays from where the hand points.
    if (_firstPoint && _hint >= 0) {
        ShowHint(hintOffered);
    }
}

void PathPoint::ShowHint(bool offered) {
    if (offered) {
        TutorialHand::ShowDrag(static_cast<Model::SwipeType>(_hint));
        return;
    }
    constexpr const char* kSwipeNames[] = {"forward", "right", "left", "back"};
    const auto* map = GetGameObject().GetComponentInParent<MapView>();
    Engine::Log::Error(
        "Level {}: the tutorial hint at junction '{}' is {}, a way the junction does not "
        "offer; the hand shows no drag",
        map != nullptr ? map->Id() : 0, GetGameObject().Name(),
        _hint < 4 ? kSwipeNames[_hint] : "not a swipe");
}

void PathPoint::DeactivateArrow() {
    if (_firstPoint) {
        TutorialHand::HideHandTurorial();
        // From here on, ActivateArrow shows arrows without the hand or the hint.
        _firstPoint = false;
    }
    for (const Way& way : _ways) {
        SetArrowActive(way, false);
    }
}

}  // namespace Game::View::Path
