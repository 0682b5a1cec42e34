#pragma once

#include "engine/UI/PointerEventData.h"

namespace Engine {

// The pointer notifications a UI component can receive from the event system, one interface each,
// implemented by components that care (a button implements them all).
//
// Enter and exit go to every object between the raycast target and the first object that stays
// under the pointer, nearest first. Press goes to the nearest object, from the raycast target up,
// that has a press handler; release to the object that received the press; click to that object
// when the pointer is released over it (a click handler of the target or an ancestor, nearest first,
// must be on the pressed object). Every enabled handler on the receiving object is called, in
// component order. Handlers may deactivate or destroy objects: destruction waits for the end of
// the frame, and deactivated handlers are skipped.

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace Engine
