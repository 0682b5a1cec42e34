/*
 * Turns pointer events and the button's own flags into a tint on the target graphic and a click
 * event. Each change of state ends in ApplyTint, which works out the tint afresh from the current
 * flags instead of tracking transitions. LateUpdate calls it again each frame, so changes made
 * elsewhere, such as in a canvas group, show without a notification.
 */
#include "engine/UI/Button.h"

#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/CanvasGroup.h"

namespace Engine {

void Button::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor("_interactable", _interactable);
    visitor("_targetGraphic", _targetGraphic);
    visitor("_colors", _colors);
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    ApplyTint();
}

bool Button::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableAt(GetGameObject());
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic goes back to white, since ApplyTint will only touch the new one and the last
    // state's tint would otherwise stay on it.
    if (Graphic* old = _targetGraphic.Get(); old != nullptr && old != graphic) {
        old->SetTint(Color::White());
    }
    _targetGraphic = graphic;
    ApplyTint();
}

void Button::SetColors(const ColorBlock& colors) {
    _colors = colors;
    ApplyTint();
}

void Button::Awake() {
    // A graphic set earlier, for instance through the serialized field, is kept; the search is
    // only the fallback.
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Graphic>();
    }
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    // Both flags are cleared so that a button disabled under the pointer does not come back
    // highlighted or pressed.
    _pointerInside = false;
    _pointerDown = false;
    if (Graphic* graphic = _targetGraphic.Get()) {
        graphic->SetTint(Color::White());
    }
}

void Button::LateUpdate() {
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* graphic = _targetGraphic.Get();
    if (graphic == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    // The order decides: a button that is not interactable shows Disabled even while held. If the
    // pointer is dragged off while held, the tint falls to Normal, and it returns to Pressed when
    // the pointer comes back.
    if (!IsInteractable()) {
        graphic->SetTint(_colors.Disabled);
    } else if (_pointerDown && _pointerInside) {
        graphic->SetTint(_colors.Pressed);
    } else if (_pointerInside) {
        graphic->SetTint(_colors.Highlighted);
    } else {
        graphic->SetTint(_colors.Normal);
    }
}

void Button::OnPointerEnter(const PointerEventData& /*eventData*/) {
    _pointerInside = true;
    ApplyTint();
}

void Button::OnPointerExit(const PointerEventData& /*eventData*/) {
    _pointerInside = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEventData& eventData) {
    if (eventData.Button == PointerEventData::InputButton::Left) {
        _pointerDown = true;
        ApplyTint();
    }
}

void Button::OnPointerUp(const PointerEventData& eventData) {
    if (eventData.Button == PointerEventData::InputButton::Left) {
        _pointerDown = false;
        ApplyTint();
    }
}

void Button::OnPointerClick(const PointerEventData& eventData) {
    // Interactability is worked out again at the click, so a canvas group that changed since the
    // press still counts.
    if (eventData.Button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() ||
        !IsInteractable()) {
        return;
    }
    OnClick.Raise();
}

}  // namespace Engine
