/*
 * Scales a rectangle uniformly: up to 1 from a start scale on opening, down to an end scale on
 * closing. Both directions first clear the rectangle of other tweens, then start their own through
 * Customize. CopyFrom lets one component take over the setup of another.
 */
#include "korvel/UI/Animations/ScaleGuiAnim.h"

#include <utility>

#include "engine/Serialization/FieldVisitor.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/RectTransform.h"

namespace Korvel::UI::Animations {

void ScaleGuiAnim::Fields(Engine::FieldVisitor& visitor) {
    CustomGuiAnim::Fields(visitor);
    visitor("_showStartScale", _showStartScale);
    visitor("_hideEndScale", _hideEndScale);
}

ScaleGuiAnim& ScaleGuiAnim::CopyFrom(const ScaleGuiAnim& source) {
    DurationShow = source.DurationShow;
    DurationHide = source.DurationHide;
    // Both components now point at the same curve objects, so editing a curve through one changes
    // the other too.
    CurveShow = source.CurveShow;
    CurveHide = source.CurveHide;
    _showStartScale = source._showStartScale;
    _hideEndScale = source._hideEndScale;
    return *this;
}

void ScaleGuiAnim::PlayOpenAnim(std::function<void()> callback) {
    Engine::RectTransform* rect = UiRect();
    if (rect == nullptr) {
        CompleteWithoutRect(callback);
        return;
    }
    rect->SetLocalScale(glm::vec3(_showStartScale));
    // Whoever else was scaling or moving this rectangle would fight the pop.
    Engine::Tweens::Kill(*rect, false);
    Customize(Engine::Tweens::ScaleTo(*rect, glm::vec3(1.0f), DurationShow), CurveShow, std::move(callback));
}

void ScaleGuiAnim::PlayCloseAnim(std::function<void()> callback) {
    Engine::RectTransform* rect = UiRect();
    if (rect == nullptr) {
        CompleteWithoutRect(callback);
        return;
    }
    // Has to come before ScaleTo: the kill covers the whole rectangle and would take the new tween
    // with it. The shrink starts from the current scale, so closing mid-pop does not jump.
    Engine::Tweens::Kill(*rect, false);
    Customize(Engine::Tweens::ScaleTo(*rect, glm::vec3(_hideEndScale), DurationHide), CurveHide,
              std::move(callback));
}

void ScaleGuiAnim::Force(GuiAnimType /*type*/) {
    KillTween();
    if (Engine::RectTransform* rect = UiRect()) {
        rect->SetLocalScale(glm::vec3(1.0f));
    }
}

}  // namespace Korvel::UI::Animations
