/*
 * Turns a rectangle from a stored tilt to upright on opening, after the component's own delay, and
 * leaves closing to the base class.
 */
#include "korvel/UI/Animations/RotationGuiAnim.h"

#include <utility>

#include "engine/Serialization/FieldVisitor.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/RectTransform.h"

namespace Korvel::UI::Animations {

void RotationGuiAnim::Fields(Engine::FieldVisitor& visitor) {
    CustomGuiAnim::Fields(visitor);
    visitor("_outOffScreenRotation", _outOffScreenRotation);
    visitor("_delay", _delay);
}

RotationGuiAnim& RotationGuiAnim::SetDelay(float delay) {
    // With _delay at 0.2, SetDelay(0.3) passes 0.5 to the tween last started, so it has to follow
    // PlayAnim.
    Tween().SetDelay(_delay + delay);
    return *this;
}

void RotationGuiAnim::PlayOpenAnim(std::function<void()> callback) {
    Engine::RectTransform* rect = UiRect();
    if (rect == nullptr) {
        CompleteWithoutRect(callback);
        return;
    }
    // Tilted before the tween is made, so the element does not sit upright while the delay runs.
    rect->SetLocalEulerAngles({0.0f, 0.0f, _outOffScreenRotation});
    Customize(Engine::Tweens::LocalRotateTo(*rect, glm::vec3(0.0f), DurationShow), CurveShow,
              std::move(callback))
        .SetDelay(_delay);
}

}  // namespace Korvel::UI::Animations
