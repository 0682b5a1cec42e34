#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Scene/Component.h"
#include "engine/UI/PointerHandlers.h"

namespace Engine {

enum class EventTriggerType : int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
};

// Passes the pointer notifications of its object to callbacks added at run time, one entry per kind
// of notification. Entries are kept in the order they were added; several entries may share a kind,
// and each is raised in turn.
class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler {
  public:
    struct Entry {
        explicit Entry(EventTriggerType id) : EventId(id) {}
        EventTriggerType EventId;
        Event<const PointerEventData&> Callback;
    };

    std::string_view TypeName() const override { return "EventTrigger"; }

    const std::vector<std::unique_ptr<Entry>>& Triggers() const { return _triggers; }
    // The first entry of this kind, or nullptr.
    Entry* FindEntry(EventTriggerType id) const;
    // A new entry of this kind, after the others.
    Entry& AddEntry(EventTriggerType id);

    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

  private:
    bool ReceivesFrameCallbacks() const override { return false; }
    void Raise(EventTriggerType id, const PointerEventData& eventData);

    std::vector<std::unique_ptr<Entry>> _triggers;
};

}  // namespace Engine
