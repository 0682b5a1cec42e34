#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Scene/Component.h"
#include "engine/Scene/Transform.h"

namespace Engine {

class CopyPlan;

// A node of the scene: a name, a layer, an active flag, a transform and components.
// Objects are created in the scene through Create and removed through Scene::Destroy; the scene (or
// the parent transform) owns them, game code holds Ref<GameObject> handles.
class GameObject final : public Object {
  public:
    static constexpr int kLayerCount = 32;

    // Creates an active, empty object under `parent` (nullptr: the scene root). A transform type
    // other than Transform (for example RectTransform) is chosen with CreateWith.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);
    // With a transform made elsewhere (templates choose the transform type by name).
    static GameObject* CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent);
    // An object outside the scene, for asset templates: it and everything below it count as inactive,
    // so their components never run; they exist to be copied.
    static std::unique_ptr<GameObject> CreateDetached(std::unique_ptr<Transform> transform, std::string name);
    // Takes an object of an asset hierarchy out of its parent, as a root of its own.
    static std::unique_ptr<GameObject> TakeOutAsAsset(GameObject& object);

    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }

    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Whether this object belongs to an asset template rather than to the scene.
    bool IsAsset() const;

    // Whether Scene::Destroy was called on it (it still answers queries until it is removed).
    bool IsDestroying() const { return _destroying; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // The first component that is a T (derived types match), in component order; nullptr if none.
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Depth first, parents before children, siblings in order; the object itself first. Inactive
    // objects (and so their subtrees) are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // The object itself first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Room for this many components (the transform included) and direct children, so that an object
    // built to a known shape (a copy) does not regrow its lists.
    void Reserve(std::size_t components, std::size_t children);

    // The plan that copies of this template are made from, kept with the template (which does not
    // change once loaded) from its second copy on: a template copied again is copied often (a map at
    // each restart, a unit's view), while one copied once (the main scene, a window) keeps nothing.
    // Null for the first copy and for anything but a template's root.
    const CopyPlan* KeptCopyPlan() const;
    // Tells a template's root that it will be copied again and again (a level's map), so that it
    // keeps its plan from its first copy on.
    void MarkCopiedOften() const { _keepPlan = true; }

  private:
    friend class Component;
    friend class Scene;
    friend class Transform;

    GameObject() = default;
    void AttachComponent(std::unique_ptr<Component> component);
    // Runs the activity change of this object and the objects below it that follow it.
    void ApplyActivityToTree(bool active);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    std::vector<std::unique_ptr<Component>> _components;  // the transform first
    mutable std::unique_ptr<CopyPlan> _copyPlan;          // a template root's, once copied
    Transform* _transform = nullptr;
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroying = false;
    bool _isDetachedRoot = false;
    mutable bool _keepPlan = false;  // a template root's next copy keeps its plan
};

namespace Detail {
// Where a search for components of type T starts: every object's first component is its transform,
// which a component type that neither is a transform nor lies under one cannot match (a type with
// both as bases would hold two components in one and could not be attached), so the search
// skips it without a cast.
template <class T>
constexpr std::size_t kFirstCandidate =
    std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T> && !std::is_base_of_v<T, Transform>
        ? 1
        : 0;

// The component as a T, or nullptr. Whether a component is a T depends on its type alone, so each
// searched type remembers the answer for the first types it meets and compares their type
// identities, which costs a few loads where a failed cast walks the type's bases and compares
// their names: a map's start searches thousands of components for its roads, junctions and houses.
// The table has a fixed size (a search never allocates); types beyond it are cast each time.
template <class T>
T* AsComponent(Component* component) {
    if constexpr (std::is_base_of_v<Component, T>) {
        struct Known {
            const std::type_info* Type;
            bool IsT;
        };
        constexpr std::size_t kRemembered = 24;
        thread_local std::array<Known, kRemembered> known{};
        thread_local std::size_t knownCount = 0;
        const std::type_info* type = &typeid(*component);
        for (std::size_t i = 0; i < knownCount; ++i) {
            if (known[i].Type == type) {
                return known[i].IsT ? static_cast<T*>(component) : nullptr;
            }
        }
        T* match = dynamic_cast<T*>(component);
        if (knownCount < kRemembered) {
            known[knownCount++] = {type, match != nullptr};
        }
        return match;
    } else {
        return dynamic_cast<T*>(component);
    }
}
}  // namespace Detail

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    return CreateWith(std::make_unique<TTransform>(), std::move(name), parent);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* added = component.get();
    AttachComponent(std::move(component));
    return added;
}

template <class T>
T* GameObject::GetComponent() const {
    for (std::size_t i = Detail::kFirstCandidate<T>; i < _components.size(); ++i) {
        if (auto* match = Detail::AsComponent<T>(_components[i].get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (std::size_t i = Detail::kFirstCandidate<T>; i < _components.size(); ++i) {
        if (auto* match = Detail::AsComponent<T>(_components[i].get())) {
            out.push_back(match);
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : _transform->_children) {
        if (!includeInactive && !child->_activeSelf) {
            continue;
        }
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return;
    }
    CollectInChildren(out, includeInactive);
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    GetComponents(out);
    for (const auto& child : _transform->_children) {
        if (includeInactive || child->_activeSelf) {
            child->CollectInChildren(out, includeInactive);
        }
    }
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* at = _transform; at != nullptr; at = at->Parent()) {
        if (T* found = at->GetGameObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace Engine
