/*
 * Finds the front-most UI graphic under the pointer and turns changes in it, and in the buttons or
 * the followed finger, into handler calls. Update sorts the root canvases into _canvases, hands
 * over to the mouse or the touch path, and both go through FirstHit, UpdateHover, Press and
 * Release, which deliver by way of Send. The sort has to come first, since FirstHit walks whatever
 * _canvases last held. Handlers may disable this system in the middle of a frame, and OnDisable
 * then empties the hover and press state, so the steps check IsActiveAndEnabled between sends.
 */
#include "engine/UI/EventSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/Input/Input.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/PointerHandlers.h"
#include "engine/UI/RectTransform.h"

namespace Engine {
namespace {

template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (dynamic_cast<Handler*>(component.get()) != nullptr && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor with an enabled handler of this kind.
template <class Handler>
GameObject* FindHandlerObject(GameObject* from) {
    // The walk starts at the object itself. An object whose only handler of this kind is disabled
    // is passed over, so its ancestor receives the event instead.
    for (Transform* at = from != nullptr ? &from->GetTransform() : nullptr; at != nullptr;
         at = at->Parent()) {
        if (HasHandler<Handler>(at->GetGameObject())) {
            return &at->GetGameObject();
        }
    }
    return nullptr;
}

bool ContainsObject(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<GameObject>& entry) { return entry == object; });
}

// Visits the raycast targets of a subtree under the point in reverse drawing order; returns false
// once `visit` asked to stop.
template <class Visit>
bool VisitSubtree(const Transform& transform, glm::vec2 point, Visit& visit) {
    const GameObject& object = transform.GetGameObject();
    // True means "carry on with the siblings", not "something was hit". ActiveSelf is enough here,
    // because the recursion does not descend below an inactive parent.
    if (!object.ActiveSelf()) {
        return true;
    }
    for (const auto& component : object.Components()) {
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            group != nullptr && group->Enabled() && !group->BlocksRaycasts()) {
            return true;
        }
    }
    // What is drawn last lies in front, so children come before their parent and the last sibling
    // first: a parent P with children A and B is visited as B, A, P.
    for (int i = transform.ChildCount() - 1; i >= 0; --i) {
        if (!VisitSubtree(transform.GetChild(i), point, visit)) {
            return false;
        }
    }
    const auto& components = object.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* graphic = dynamic_cast<Graphic*>(it->get());
        if (graphic == nullptr || !graphic->RaycastTarget() || !graphic->IsActiveAndEnabled()) {
            continue;
        }
        const RectTransform* rect = graphic->GetRectTransform();
        // The visitor runs only once the point is known to lie inside the rectangle, and its false
        // travels up through every level of the recursion to end the walk.
        if (rect != nullptr && rect->ContainsScreenPoint(point) && !visit(*graphic)) {
            return false;
        }
    }
    return true;
}

}  // namespace

EventSystem::EventSystem() {
    for (int i = 0; i < static_cast<int>(_mouse.size()); ++i) {
        // Buttons 0, 1 and 2 get the pointer ids -1, -2 and -3; a touch uses its finger id
        // instead.
        _mouse[static_cast<std::size_t>(i)].PointerId = -1 - i;
        _mouse[static_cast<std::size_t>(i)].Button = static_cast<PointerEventData::InputButton>(i);
    }
    // Room for the deepest hover chain and the most receivers the game's screens have, so that moving
    // the pointer over a window that has just opened allocates nothing; the lists are kept, never
    // shrunk, so a deeper one grows them once.
    _entered.reserve(kHoverRoom);
    _chain.reserve(kHoverRoom);
    _receivers.reserve(kHoverRoom);
}

std::vector<EventSystem*>& EventSystem::EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

EventSystem* EventSystem::Current() {
    // Systems are listed in the order they were enabled, so when the last one is disabled the one
    // enabled before it becomes current again.
    return EnabledSystems().empty() ? nullptr : EnabledSystems().back();
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    // Whatever was hovered or held is let go without events: the handlers cannot be told any more.
    _entered.clear();
    for (PointerEventData& data : _mouse) {
        data.PointerPress.Reset();
        data.PointerEnter.Reset();
    }
    _touch.PointerPress.Reset();
    _touch.PointerEnter.Reset();
    // With no finger followed, a touch still held when the system is enabled again is ignored by
    // ProcessTouch until a new one begins.
    _trackedFinger.reset();
}

template <class Visit>
void EventSystem::ForEachHit(glm::vec2 screenPosition, Visit&& visit) const {
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        if (canvas.GetRenderMode() != Canvas::RenderMode::ScreenSpaceOverlay) {
            continue;
        }
        // VisitSubtree sees only the groups from the canvas's own object downwards, so those above
        // the canvas have to be asked here.
        const Transform* above = canvas.GetTransform().Parent();
        if (above != nullptr && !CanvasGroup::BlocksRaycastsAt(above->GetGameObject())) {
            continue;
        }
        if (!VisitSubtree(canvas.GetTransform(), screenPosition, visit)) {
            return;
        }
    }
}

void EventSystem::RaycastAll(glm::vec2 screenPosition, std::vector<RaycastResult>& results) const {
    results.clear();
    Canvas::SortedRootCanvases(_canvases);
    ForEachHit(screenPosition, [&](Graphic& graphic) {
        results.push_back({&graphic.GetGameObject(), &graphic, screenPosition});
        return true;
    });
}

GameObject* EventSystem::RaycastFirst(glm::vec2 screenPosition) const {
    Canvas::SortedRootCanvases(_canvases);
    return FirstHit(screenPosition);
}

GameObject* EventSystem::FirstHit(glm::vec2 screenPosition) const {
    GameObject* first = nullptr;
    ForEachHit(screenPosition, [&](Graphic& graphic) {
        first = &graphic.GetGameObject();
        return false;
    });
    return first;
}

GameObject* EventSystem::HoveredObject() const {
    return _entered.empty() ? nullptr : _entered.front().Get();
}

void EventSystem::Update() {
    if (Current() != this) {
        return;
    }
    Canvas::SortedRootCanvases(_canvases);
    for (Canvas* canvas : _canvases) {
        canvas->Refresh();
    }
    // A followed finger keeps the touch path running even when no touches are left, so that a
    // finger that vanished is still released and its hover ended.
    if (Input::TouchCount() > 0 || _trackedFinger) {
        ProcessTouch();
    } else {
        ProcessMouse();
    }
}

void EventSystem::Move(PointerEventData& data, glm::vec2 position) {
    // The delta needs the old position, so it is taken before the overwrite: from (10, 20) to (13,
    // 18) it is (3, -2).
    data.Delta = position - data.Position;
    data.Position = position;
    _pointerPosition = position;
}

void EventSystem::ProcessMouse() {
    const glm::vec2 position = Input::MousePosition();
    GameObject* hit = FirstHit(position);
    for (PointerEventData& data : _mouse) {
        Move(data, position);
        data.PointerEnter = hit;
    }
    // The buttons share one pointer, so hover is reported once, with the first button's data;
    // doing it per button would gain nothing, as _entered is shared too.
    UpdateHover(_mouse[0], hit);
    for (std::size_t button = 0; button < _mouse.size() && IsActiveAndEnabled(); ++button) {
        // Down is handled before up, so a button pressed and let go within one frame still gives a
        // full click.
        if (Input::GetMouseButtonDown(static_cast<int>(button))) {
            Press(_mouse[button], hit);
        }
        if (Input::GetMouseButtonUp(static_cast<int>(button)) && IsActiveAndEnabled()) {
            Release(_mouse[button], hit, true);
        }
    }
}

void EventSystem::ProcessTouch() {
    std::optional<Touch> found;
    for (int i = 0; i < Input::TouchCount() && !found; ++i) {
        const Touch& candidate = Input::GetTouch(i);
        // While a finger is followed, other touches are ignored. With none followed, the first
        // touch listed is taken, and dropped below unless it is just beginning.
        if (!_trackedFinger || candidate.FingerId == *_trackedFinger) {
            found = candidate;
        }
    }
    if (!found) {
        // The followed finger is gone without ending: let go without a click.
        Release(_touch, nullptr, false);
        UpdateHover(_touch, nullptr);
        _trackedFinger.reset();
        return;
    }
    const Touch touch = *found;
    const bool began = touch.Phase == TouchPhase::Began;
    if (!_trackedFinger && !began) {
        return;  // a touch that began before the event system saw it
    }
    _touch.PointerId = touch.FingerId;
    Move(_touch, touch.Position);
    GameObject* hit = FirstHit(touch.Position);
    _touch.PointerEnter = hit;
    UpdateHover(_touch, hit);
    // An enter or exit handler may have disabled the system; going on would store a finger that
    // OnDisable has just let go.
    if (!IsActiveAndEnabled()) {
        return;
    }
    if (began) {
        // Set before Press, because a down handler that disables the system makes OnDisable clear
        // it, and a later assignment would bring it back.
        _trackedFinger = touch.FingerId;
        Press(_touch, hit);
    } else if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
        // Release comes before the exit, so handlers see up, then click, then exit. If one of them
        // disables the system, _entered is already empty and the UpdateHover below does nothing.
        Release(_touch, hit, touch.Phase == TouchPhase::Ended);
        _touch.PointerEnter.Reset();
        UpdateHover(_touch, nullptr);
        _trackedFinger.reset();
    }
}

template <class Handler, class Call>
void EventSystem::Send(GameObject& target, Call&& call) {
    // _receivers is shared by all sends, so a nested one would clear the list the outer loop is
    // still walking.
    assert(!_sending && "pointer events are not sent from inside a pointer handler");
    _sending = true;
    _receivers.clear();
    for (const auto& component : target.Components()) {
        if (dynamic_cast<Handler*>(component.get()) != nullptr && component->IsActiveAndEnabled()) {
            _receivers.emplace_back(component.get());
        }
    }
    // Collected first: a handler may add components, deactivate or destroy objects.
    for (const Ref<Component>& receiver : _receivers) {
        Component* component = receiver.Get();
        // Checked again for each receiver, since an earlier one may have destroyed or disabled it.
        // Disabling the event system does not cut this loop short: OnDisable leaves _receivers
        // alone.
        if (component != nullptr && component->IsActiveAndEnabled()) {
            call(*dynamic_cast<Handler*>(component));
        }
    }
    _receivers.clear();
    _sending = false;
}

void EventSystem::UpdateHover(PointerEventData& data, GameObject* hit) {
    if (!_entered.empty() && _entered.front() == hit) {
        return;
    }
    if (_entered.empty() && hit == nullptr) {
        return;
    }
    // Moving from button A to button B in the same panel P, _entered holds A, P and upwards and
    // _chain holds B, P and upwards: A gets exit, B gets enter, P gets neither. Exits all go out
    // before the first enter, each nearest object first.
    _chain.clear();
    for (Transform* at = hit != nullptr ? &hit->GetTransform() : nullptr; at != nullptr; at = at->Parent()) {
        _chain.emplace_back(&at->GetGameObject());
    }
    // Objects still under the pointer (the common ancestors) get neither exit nor enter. A handler
    // may disable this event system, which lets go of everything: the walks stop there.
    for (std::size_t i = 0; i < _entered.size() && IsActiveAndEnabled(); ++i) {
        if (GameObject* object = _entered[i].Get(); object != nullptr && !ContainsObject(_chain, object)) {
            Send<IPointerExitHandler>(*object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    for (std::size_t i = 0; i < _chain.size() && IsActiveAndEnabled(); ++i) {
        if (GameObject* object = _chain[i].Get(); object != nullptr && !ContainsObject(_entered, object)) {
            Send<IPointerEnterHandler>(*object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
    if (IsActiveAndEnabled()) {
        // Swapping keeps the capacity of both lists. It is skipped after a disable, as it would
        // restore the hover that OnDisable dropped.
        std::swap(_entered, _chain);
    }
    _chain.clear();
}

void EventSystem::Press(PointerEventData& data, GameObject* hit) {
    data.PressPosition = data.Position;
    GameObject* downTarget = FindHandlerObject<IPointerDownHandler>(hit);
    // A down handler anywhere up the chain wins over a nearer click handler. Without one, the
    // click handler's object is remembered, so that Release can still find its click target.
    GameObject* pressTarget =
        downTarget != nullptr ? downTarget : FindHandlerObject<IPointerClickHandler>(hit);
    // Stored before the send, so the down handlers can read it and a disable during the send can
    // reset it.
    data.PointerPress = pressTarget;
    if (downTarget != nullptr) {
        Send<IPointerDownHandler>(*downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

void EventSystem::Release(PointerEventData& data, GameObject* hit, bool allowClick) {
    GameObject* pressed = data.PointerPress.Get();
    if (pressed == nullptr) {
        data.PointerPress.Reset();
        return;
    }
    // Up goes to the object that took the press, wherever the pointer is now; dragging off a
    // button and letting go gives it up without a click.
    Send<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The click handler is looked up from the current hit, so pressing a button's label and
    // releasing over its icon still clicks the button. If the press went to an object with only a
    // down handler, a click handler on its ancestor gets no click.
    if (allowClick && IsActiveAndEnabled() && FindHandlerObject<IPointerClickHandler>(hit) == pressed) {
        Send<IPointerClickHandler>(*pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    data.PointerPress.Reset();
}

}  // namespace Engine
