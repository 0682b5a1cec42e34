/*
 * Slides a rectangle between its resting anchored position and a point beyond the screen edge.
 * PlayAnim and Force both record the resting position before they move anything. PlayAnim may then
 * refresh the off-screen point, and hands over to the base class, which picks the open or the
 * close slide. Both slides work from those two stored positions.
 */
#include "korvel/UI/Animations/PositionGuiAnim.h"

#include <utility>

#include "engine/Serialization/FieldVisitor.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/RectTransform.h"
#include "korvel/Tools/ExtensionMethods/UIExtensionsMethods.h"

namespace Korvel::UI::Animations {

namespace Ext = Tools::ExtensionMethods;

void PositionGuiAnim::Fields(Engine::FieldVisitor& visitor) {
    CustomGuiAnim::Fields(visitor);
    visitor("_outOffScreenPos", _outOffScreenPos);
    visitor("_recalculateOutOffScreenPos", _recalculateOutOffScreenPos);
    visitor("_direction", _direction);
}

PositionGuiAnim& PositionGuiAnim::PlayAnim(GuiAnimType type, std::function<void()> callback) {
    if (Engine::RectTransform* rect = UiRect()) {
        // Recorded once only: a later play may begin mid-slide or off-screen, and that spot must
        // not become the resting place.
        if (!_defaultPos) {
            _defaultPos = rect->AnchoredPosition();
        }
        if (_recalculateOutOffScreenPos) {
            CalculateOffscreenPos();
        }
    }
    CustomGuiAnim::PlayAnim(type, std::move(callback));
    return *this;
}

void PositionGuiAnim::CalculateOffscreenPos() {
    Engine::RectTransform* rect = UiRect();
    if (rect == nullptr) {
        return;
    }
    if (_direction == Tools::Direction::None) {
        const Tools::Direction hide = Ext::GetHideDirection(*rect);
        _direction = hide == Tools::Direction::None ? Tools::Direction::Up : hide;
    }
    // From where the rectangle is now: recomputing while it sits off-screen starts from there.
    _outOffScreenPos = rect->AnchoredPosition() + Ext::GetOutOffScreenDelta(*rect, _direction);
}

void PositionGuiAnim::PlayOpenAnim(std::function<void()> callback) {
    Engine::RectTransform* rect = UiRect();
    if (rect == nullptr) {
        CompleteWithoutRect(callback);
        return;
    }
    // Jumps outside first, so the slide covers the full distance even when an earlier one was cut
    // short.
    rect->SetAnchoredPosition(_outOffScreenPos);
    Customize(Engine::Tweens::AnchoredMoveTo(*rect, _defaultPos.value_or(glm::vec2(0.0f)), DurationShow),
              CurveShow, std::move(callback));
}

void PositionGuiAnim::PlayCloseAnim(std::function<void()> callback) {
    Engine::RectTransform* rect = UiRect();
    if (rect == nullptr) {
        CompleteWithoutRect(callback);
        return;
    }
    // No start position is set here, so closing halfway through an opening slides out from
    // wherever the element has got to.
    Customize(Engine::Tweens::AnchoredMoveTo(*rect, _outOffScreenPos, DurationHide), CurveHide,
              std::move(callback));
}

void PositionGuiAnim::Force(GuiAnimType type) {
    Engine::RectTransform* rect = UiRect();
    if (rect == nullptr) {
        return;
    }
    if (!_defaultPos) {
        _defaultPos = rect->AnchoredPosition();
    }
    // A tween left running would go on moving the rectangle after it has been placed.
    KillTween();
    rect->SetAnchoredPosition(type == GuiAnimType::Close ? _outOffScreenPos : *_defaultPos);
}

}  // namespace Korvel::UI::Animations
