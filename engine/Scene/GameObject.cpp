#include "engine/Scene/GameObject.h"

#include <cassert>

#include "engine/Core/Log.h"
#include "engine/Scene/Scene.h"

namespace Engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWith<Transform>(std::move(name), parent);
}

GameObject* GameObject::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* raw = object.get();
    raw->_transform->_parent = parent;
    raw->_transform->Siblings().push_back(std::move(object));
    raw->_transform->MarkWorldDirty();
    return raw;
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition, the transform last.
    _transform->_children.clear();
    while (!_components.empty()) {
        _components.pop_back();
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    Component* raw = component.get();
    if (_components.empty()) {
        _transform = dynamic_cast<Transform*>(raw);
        assert(_transform != nullptr && "the first component of a scene object is its transform");
    }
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
    for (const Transform* at = _transform; at != nullptr; at = at->Parent()) {
        if (!at->GetGameObject()._activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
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
        if (child._activeSelf) {
            child.ApplyActivityToTree(active);
        }
    }
}

}  // namespace Engine
