/*
 * Tracks the pointer for all items through two shared statics, the item under it and the frame of
 * its last contact, and times each press to tell taps from holds.
 */
#include "korvel/UI/InteractableUIItem.h"

#include "engine/Core/Time.h"

namespace Korvel::UI {

void InteractableUIItem::RecordInteraction() {
    _lastInteractionFrame = Engine::Time::FrameCount();
}

void InteractableUIItem::EndOverlap() {
    RecordInteraction();
    // When the pointer has already entered another item, a late exit from this one must not clear
    // that newer overlap.
    if (_currentOverlapped == this) {
        _currentOverlapped.Reset();
    }
}

void InteractableUIItem::OnPointerEnter(const Engine::PointerEventData& /*eventData*/) {
    RecordInteraction();
    _currentOverlapped = this;
}

void InteractableUIItem::OnPointerExit(const Engine::PointerEventData& /*eventData*/) {
    EndOverlap();
}

void InteractableUIItem::OnPointerDown(const Engine::PointerEventData& /*eventData*/) {
    RecordInteraction();
    _downTime = Engine::Time::TimeSinceStart();
}

void InteractableUIItem::OnPointerUp(const Engine::PointerEventData& /*eventData*/) {
    RecordInteraction();
    PointerDown.Raise();
    // Strictly shorter: a press of exactly CLICK_TIME is not a tap.
    if (Engine::Time::TimeSinceStart() - _downTime < CLICK_TIME) {
        OnTap();
    }
}

void InteractableUIItem::OnDisable() {
    EndOverlap();
}

void InteractableUIItem::OnDestroy() {
    EndOverlap();
}

}  // namespace Korvel::UI
