#pragma once

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/UI/PointerHandlers.h"
#include "korvel/UI/BaseUIBehaviour.h"

namespace Korvel::UI {

// Anything the pointer can touch: it hears the event system's enter, exit, press and release on its
// UI rectangle, remembers which item the pointer is over and in which frame the pointer last touched
// any item (the game's swipe input ignores gestures that began on the UI), and turns a press released
// within CLICK_TIME into a tap (OnTap).
class InteractableUIItem : public BaseUIBehaviour,
                           public Engine::IPointerEnterHandler,
                           public Engine::IPointerExitHandler,
                           public Engine::IPointerDownHandler,
                           public Engine::IPointerUpHandler {
  public:
    // Seconds of game time: the longest press that still counts as a tap.
    static constexpr float CLICK_TIME = 0.4f;

    // Raised when the pointer is released on the item (whether or not it was a tap).
    Engine::Event<> PointerDown;

    // Engine frame of the last pointer notification on any item; 0 before the first.
    static int LastInteractionFrame() { return _lastInteractionFrame; }
    // The pointer is over some item.
    static bool IsOver() { return static_cast<bool>(_currentOverlapped); }

    void OnPointerEnter(const Engine::PointerEventData& eventData) override;
    void OnPointerExit(const Engine::PointerEventData& eventData) override;
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;

  protected:
    // A quick press and release on the item.
    virtual void OnTap() {}

    // The pointer is no longer over this item.
    void EndOverlap();

    void OnDisable() override;
    void OnDestroy() override;

  private:
    static void RecordInteraction();

    static inline Engine::Ref<InteractableUIItem> _currentOverlapped;
    static inline int _lastInteractionFrame = 0;

    // Game time of the last press, in seconds.
    float _downTime = 0.0f;
};

}  // namespace Korvel::UI
