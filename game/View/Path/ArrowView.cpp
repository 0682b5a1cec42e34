/*
 * Keeps an arrow pulsing while its object is enabled. OnEnable records the scale at rest and
 * starts an endless tween from it; OnDisable kills the tween and puts that scale back. The
 * recorded scale counts only while a pulse is active.
 */
#include "game/View/Path/ArrowView.h"

#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/Tween/Tweens.h"
#include "game/Balance/GameBalance.h"
#include "game/View/Path/PathPoint.h"

namespace Game::View::Path {

void ArrowView::Fields(Engine::FieldVisitor& visitor) {
    BaseView::Fields(visitor);
    visitor("_swipeType", _swipeType);
}

void ArrowView::OnEnable() {
    BaseView::OnEnable();
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    // A stand-in arrow sits on the junction itself: the junction does not pulse.
    if (balance == nullptr || balance->ArrowPulseDuration <= 0.0f ||
        GetGameObject().GetComponent<PathPoint>() != nullptr) {
        return;
    }
    Engine::Transform& arrow = GetGameObject().GetTransform();
    _restScale = arrow.LocalScale();
    _pulse =
        Engine::Tweens::ScaleTo(arrow, _restScale * balance->ArrowPulseScale, balance->ArrowPulseDuration)
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetUpdate(Engine::UpdateType::Manual);
}

void ArrowView::OnDisable() {
    if (_pulse.IsActive()) {
        _pulse.Kill();
        // Killing the tween can leave the arrow in mid-swing. Stopped at 1.1 with a rest scale of
        // 1, it would record 1.1 as its rest at the next OnEnable and swell from there.
        GetGameObject().GetTransform().SetLocalScale(_restScale);
    }
    BaseView::OnDisable();
}

}  // namespace Game::View::Path
