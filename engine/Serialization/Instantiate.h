#pragma once

#include "engine/Scene/GameObject.h"

namespace Engine {

// Copies an object and everything below it (a template or a live object) under `parent` (nullptr: the
// scene root), keeping its local placement and its active flags. Components are copied field by
// field; a reference to an object or component inside the copied hierarchy points to its copy in
// the result, a reference to anything outside stays as it was. Every active component of the copy
// gets Awake and OnEnable before this returns. Components of unregistered types are left out, with
// an error.
GameObject* Instantiate(const GameObject& source, Transform* parent);

// Copies the component's object as above and returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent);

namespace Detail {
Component* InstantiateComponent(const Component& component, Transform* parent);
}

template <class T>
T* Instantiate(const T& component, Transform* parent) {
    return static_cast<T*>(Detail::InstantiateComponent(component, parent));
}

}  // namespace Engine
