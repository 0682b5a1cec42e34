/*
 * Builds scene objects and asset templates, takes them apart, and works out whether an object is
 * effectively active. Ownership runs downward: an object sits in its parent's child list or in the
 * scene's roots, while a template root belongs to whoever holds the returned pointer. The flag on
 * the topmost object alone marks a template, and it makes ActiveInHierarchy false for the whole
 * tree. Attaching a component and SetActive both pass that effective state on to
 * Component::ApplyActivity.
 */
#include "engine/Scene/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/Core/Log.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/CopyPlan.h"

namespace Engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWith<Transform>(std::move(name), parent);
}

// The parent is set before Siblings() is asked for, since that picks the list from it. The object
// is in its list before the transform is attached, so it is already owned when activity is
// applied.
GameObject* GameObject::CreateWith(std::unique_ptr<Transform> transform, std::string name,
                                   Transform* parent) {
    std::unique_ptr<GameObject> object(new GameObject());
    object->SetName(std::move(name));
    object->_transform = transform.get();
    object->_transform->_parent = parent;
    GameObject* raw = object.get();
    object->_transform->Siblings().push_back(std::move(object));
    raw->AttachComponent(std::move(transform));
    return raw;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::unique_ptr<Transform> transform,
                                                       std::string name) {
    std::unique_ptr<GameObject> object(new GameObject());
    object->SetName(std::move(name));
    // Set before the transform is attached, so that ActiveInHierarchy already answers false there.
    object->_isDetachedRoot = true;
    object->_transform = transform.get();
    object->AttachComponent(std::move(transform));
    return object;
}

std::unique_ptr<GameObject> GameObject::TakeOutAsAsset(GameObject& object) {
    assert(object.IsAsset() && object._transform->Parent() != nullptr);
    auto& siblings = object._transform->Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&object](const std::unique_ptr<GameObject>& o) { return o.get() == &object; });
    std::unique_ptr<GameObject> taken = std::move(*it);
    siblings.erase(it);
    taken->_transform->_parent = nullptr;
    // With nothing above it any more, the piece needs the flag itself to go on counting as a
    // template.
    taken->_isDetachedRoot = true;
    taken->_transform->MarkWorldDirty();
    return taken;
}

bool GameObject::IsAsset() const {
    const Transform* at = _transform;
    while (at->Parent() != nullptr) {
        at = at->Parent();
    }
    return at->GetGameObject()._isDetachedRoot;
}

// The child list lives in the transform, so it is emptied while the transform still exists. The
// explicit loop fixes the order, which std::vector does not promise for its elements.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition, the transform last.
    _transform->_children.clear();
    while (!_components.empty()) {
        _components.pop_back();
    }
}

void GameObject::Reserve(std::size_t components, std::size_t children) {
    _components.reserve(components);
    _transform->_children.reserve(children);
}

const CopyPlan* GameObject::KeptCopyPlan() const {
    if (!_isDetachedRoot) {
        return nullptr;
    }
    // Three calls on an unmarked template give nullptr, then a newly built plan, then that same
    // plan.
    if (_copyPlan == nullptr) {
        if (!_keepPlan) {
            _keepPlan = true;  // the next copy keeps one
            return nullptr;
        }
        _copyPlan = std::make_unique<CopyPlan>(*this);
    }
    return _copyPlan.get();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    Component* raw = component.get();
    // The creating function has set _transform to the first component already; any later one is
    // not a transform.
    assert((_components.empty() ? raw == _transform : dynamic_cast<Transform*>(raw) == nullptr) &&
           "a scene object has one transform, as its first component");
    // Stored before ApplyActivity, so that a callback run from there finds the component through
    // GetComponent.
    _components.push_back(std::move(component));
    raw->ApplyActivity(ActiveInHierarchy());
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Write(LogLevel::Error, fmt::format("Layer {} is out of range 0..{}", layer, kLayerCount - 1),
                   this);
        return;
    }
    _layer = layer;
}

bool GameObject::ActiveInHierarchy() const {
    const Transform* at = _transform;
    for (;;) {
        const GameObject& object = at->GetGameObject();
        if (!object._activeSelf || object._isDetachedRoot) {
            return false;
        }
        if (at->Parent() == nullptr) {
            return true;
        }
        at = at->Parent();
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Under an inactive ancestor both values are false: the flag is stored without any callback
    // and counts once the ancestor becomes active.
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    const bool after = ActiveInHierarchy();
    if (before != after) {
        ApplyActivityToTree(after);
    }
}

void GameObject::ApplyActivityToTree(bool active) {
    // Callbacks may add components or children; walk by index and re-read the sizes.
    for (size_t i = 0; i < _components.size(); ++i) {
        _components[i]->ApplyActivity(active);
    }
    const auto& children = _transform->_children;
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = *children[i];
        // A child that is switched off itself was inactive before and stays so, with everything
        // below it.
        if (child._activeSelf) {
            child.ApplyActivityToTree(active);
        }
    }
}

}  // namespace Engine
