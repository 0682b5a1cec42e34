#pragma once

#include <string_view>
#include <vector>

#include "engine/Core/Object.h"

namespace Engine {

class Collider;
class FieldVisitor;
class GameObject;
class Transform;

// A piece of behaviour or data on a scene object.
//
// Lifecycle, as the scene runs it:
// - Awake: once, when the component is created on an object that is active in the hierarchy, or else
//   on the object's first activation. When a template is instantiated, every active component of the
//   copy gets Awake and OnEnable before the instantiation returns.
// - OnEnable / OnDisable: on every change of effective activity (object active in hierarchy and
//   component enabled), after Awake.
// - Start: once, just before the component's first Update.
// - Update / LateUpdate: every frame while effectively active.
// - OnDestroy: when the object or the component is destroyed, if Awake ran.
// - OnTriggerEnter / OnTriggerExit: from the trigger physics, before the scene's Updates.
// Callbacks may create and destroy objects: destruction is deferred to the end of the frame, and the
// per-frame walks tolerate changes made during them.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Defined in GameObject.h.
    template <class T>
    T* GetComponent() const;

    // The scene type name of the component ("UnitView"), used by templates and the template registry.
    virtual std::string_view TypeName() const = 0;

    // The authored fields, base class first, for templates and copies.
    virtual void Fields(FieldVisitor& /*visitor*/) {}

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

  public:
    // Trigger callbacks name the other collider. They may destroy objects (deferred, as always); what
    // else they may and may not do is written on Physics (engine/Physics/Physics.h).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

  private:
    friend class GameObject;
    friend class Scene;
    friend class ConstructionScope;

    // Whether this component takes part in the scene's per-frame walks.
    virtual bool ReceivesFrameCallbacks() const { return true; }

    void ApplyActivity(bool active);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awakeCalled = false;
    bool _enableApplied = false;  // OnEnable ran and OnDisable has not yet
    bool _startCalled = false;
    bool _destroying = false;
    bool _wakePending = false;  // created inside a construction scope, not yet woken
    int _frameSlot = -1;        // index in the scene's list of updated components, or -1
};

}  // namespace Engine
