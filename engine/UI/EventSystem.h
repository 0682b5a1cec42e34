#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Scene/Component.h"
#include "engine/UI/PointerEventData.h"
#include "engine/UI/RaycastResult.h"

namespace Engine {

class Canvas;

// Turns the pointer into UI events, once a frame from its Update (it sits on the UI root). The
// pointer is the first touch while the screen is touched, and the mouse otherwise. Each frame the
// event system finds the front-most raycast target under the pointer and sends, to the handlers
// of PointerHandlers.h: exit and enter as the target changes (for a touch, enter when it begins
// and exit when it ends), press when a button goes down (or a touch begins), release when it comes
// up, and click when it comes up over the object that received the press. A cancelled touch
// releases without a click.
//
// Hit-testing goes front to back over the enabled screen-overlay canvases (higher sort order first)
// and, within a canvas, in reverse drawing order (children before their parent, later siblings
// before earlier ones). Inactive objects, disabled graphics, graphics that are not raycast targets
// and the subtrees of canvas groups that do not block raycasts are passed over. World-space canvases
// are not hit-tested (they are labels in the world, seen through the game camera).
//
// With several event systems enabled, the one enabled last is current; the others wait.
class EventSystem final : public Component {
  public:
    EventSystem();
    std::string_view TypeName() const override { return "EventSystem"; }

    static EventSystem* Current();

    // Every raycast target under a screen point, front to back.
    void RaycastAll(glm::vec2 screenPosition, std::vector<RaycastResult>& results) const;
    // The object of the front-most raycast target under a screen point, or nullptr.
    GameObject* RaycastFirst(glm::vec2 screenPosition) const;

    // Where the pointer was in the last frame the event system ran (screen pixels).
    glm::vec2 PointerPosition() const { return _pointerPosition; }
    // The front-most raycast target under the pointer in that frame, or nullptr.
    GameObject* HoveredObject() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    static std::vector<EventSystem*>& EnabledSystems();

    void ProcessMouse();
    void ProcessTouch();
    void Move(PointerEventData& data, glm::vec2 position);
    void UpdateHover(PointerEventData& data, GameObject* hit);
    void Press(PointerEventData& data, GameObject* hit);
    void Release(PointerEventData& data, GameObject* hit, bool allowClick);
    template <class Handler, class Call>
    void Send(GameObject& target, Call&& call);
    // `visit` gets each raycast target under the point, front to back, until it returns false; the
    // canvases are those last sorted into `_canvases`.
    template <class Visit>
    void ForEachHit(glm::vec2 screenPosition, Visit&& visit) const;
    // RaycastFirst over the canvases this frame's Update sorted: refreshing them moves no canvas
    // in the drawing order, so a second sort would find the same order.
    GameObject* FirstHit(glm::vec2 screenPosition) const;

    static constexpr std::size_t kHoverRoom = 32;

    std::array<PointerEventData, 3> _mouse{};
    PointerEventData _touch;
    std::optional<int> _trackedFinger;
    glm::vec2 _pointerPosition{0.0f};
    // The hovered object and its ancestors, nearest first: what has received enter and not exit.
    std::vector<Ref<GameObject>> _entered;
    std::vector<Ref<GameObject>> _chain;
    std::vector<Ref<Component>> _receivers;
    mutable std::vector<Canvas*> _canvases;
    bool _sending = false;
};

}  // namespace Engine
