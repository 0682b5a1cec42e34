/*
 * Passes each pointer notification on to the callbacks registered for its kind. The handler
 * overrides only pick the kind; Raise walks the entry list and calls the matches in the order they
 * were added.
 */
#include "engine/UI/EventTrigger.h"

namespace Engine {

EventTrigger::Entry* EventTrigger::FindEntry(EventTriggerType id) const {
    for (const auto& entry : _triggers) {
        if (entry->EventId == id) {
            return entry.get();
        }
    }
    return nullptr;
}

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType id) {
    // Each entry has its own allocation, so the returned reference stays valid when the vector
    // grows, even if a callback adds entries during Raise.
    _triggers.push_back(std::make_unique<Entry>(id));
    return *_triggers.back();
}

void EventTrigger::Raise(EventTriggerType id, const PointerEventData& eventData) {
    // By index over the entries there were when the notification came: a callback may add entries.
    const std::size_t count = _triggers.size();
    // With two entries at the start, a third added by a callback first runs on the next
    // notification.
    for (std::size_t i = 0; i < count && i < _triggers.size(); ++i) {
        if (_triggers[i]->EventId == id) {
            _triggers[i]->Callback.Raise(eventData);
        }
    }
}

void EventTrigger::OnPointerEnter(const PointerEventData& eventData) {
    Raise(EventTriggerType::PointerEnter, eventData);
}
void EventTrigger::OnPointerExit(const PointerEventData& eventData) {
    Raise(EventTriggerType::PointerExit, eventData);
}
void EventTrigger::OnPointerDown(const PointerEventData& eventData) {
    Raise(EventTriggerType::PointerDown, eventData);
}
void EventTrigger::OnPointerUp(const PointerEventData& eventData) {
    Raise(EventTriggerType::PointerUp, eventData);
}
void EventTrigger::OnPointerClick(const PointerEventData& eventData) {
    Raise(EventTriggerType::PointerClick, eventData);
}

}  // namespace Engine
