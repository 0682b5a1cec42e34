/*
 * Flattens a hierarchy into two lists, nodes and component steps, and builds copies from them. The
 * constructor and Instantiate both work in two passes: the first settles what stands at each
 * place, the second deals with fields, since a field may refer to any object of the hierarchy.
 * AddNode numbers the places that Instantiate later fills. A node's components lie side by side in
 * _components, so a start and a count are enough to find them.
 */
#include "engine/Serialization/CopyPlan.h"

#include <fmt/core.h>

#include <cassert>
#include <typeinfo>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"

namespace Engine {

CopyPlan::CopyPlan(const GameObject& source) {
    FieldCopier::Places places;
    std::vector<Transform*> transforms;  // the source of each node's transform
    std::vector<Component*> components;  // the source of each entry of _components
    AddNode(source, -1, places, transforms, components);
    // Fields are recorded once every place is known, so that a reference to a later sibling finds it.
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        if (!_nodes[i].PlainTransform) {
            _nodes[i].TransformFields = FieldCopier::Record(*transforms[i], places, _recording);
        }
    }
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (_components[i].Make != nullptr) {
            _components[i].Fields = FieldCopier::Record(*components[i], places, _recording);
        }
    }
    // A kept plan lives as long as its template: no room beyond what it holds.
    _nodes.shrink_to_fit();
    _components.shrink_to_fit();
    _recording.Fields.shrink_to_fit();
    _recording.Texts.shrink_to_fit();
}

void CopyPlan::AddNode(const GameObject& source, int parent, FieldCopier::Places& places,
                       std::vector<Transform*>& transforms, std::vector<Component*>& components) {
    Transform& sourceTransform = source.GetTransform();
    const ComponentRegistry::TransformFactory* makeTransform =
        ComponentRegistry::TransformFactoryOf(sourceTransform.TypeName());
    assert(makeTransform != nullptr && "every transform type is registered");
    // An object takes two places at once, its own and its transform's, and each registered
    // component takes one more. A root with one such component and one bare child gets 0 and 1,
    // then 2 for the component, then 3 and 4 for the child, which leaves _placeCount at 5.
    const auto place = static_cast<std::uint32_t>(_placeCount);
    _placeCount += 2;
    places[&source] = place;
    places[&sourceTransform] = place + 1;
    const auto index = static_cast<int>(_nodes.size());
    // The placement as a copy reading the transform's fields would take it.
    const bool plain = typeid(sourceTransform) == typeid(Transform);
    // `plain` needs the dynamic type to be exactly Transform, because a derived type may have
    // fields of its own that the placement would miss. ComponentCount starts at 0 and is counted
    // up below.
    _nodes.push_back(Node{parent,
                          &source.Name(),
                          source.Layer(),
                          source.ActiveSelf(),
                          makeTransform,
                          place,
                          static_cast<std::uint32_t>(_components.size()),
                          0,
                          static_cast<std::uint32_t>(sourceTransform.ChildCount()),
                          plain,
                          sourceTransform.LocalPosition(),
                          Transform::ReadRotation(sourceTransform.LocalRotation()),
                          sourceTransform.LocalScale(),
                          {}});
    transforms.push_back(&sourceTransform);
    for (const auto& component : source.Components()) {
        if (component.get() == &sourceTransform) {
            continue;
        }
        ComponentStep step{ComponentRegistry::ComponentFactoryOf(component->TypeName()),
                           component->TypeName(),
                           component->Enabled(),
                           0,
                           {}};
        // An unregistered component is left out of every copy; references to it stay as they were.
        if (step.Make != nullptr) {
            step.Place = static_cast<std::uint32_t>(_placeCount++);
            places[component.get()] = step.Place;
        }
        // The step is kept even without a factory, so that each copy can report the missing type.
        // Its Place then stays 0, which is the root object's, so Make has to be tested before
        // Place is used.
        _components.push_back(step);
        components.push_back(component.get());
        ++_nodes[static_cast<std::size_t>(index)].ComponentCount;
    }
    // Children are added once this node's own components are all listed; recursing earlier would
    // put theirs inside this node's range.
    for (int i = 0; i < sourceTransform.ChildCount(); ++i) {
        AddNode(sourceTransform.GetChild(i).GetGameObject(), index, places, transforms, components);
    }
}

GameObject* CopyPlan::Instantiate(Transform* parent) const {
    // The copy's object at each place.
    std::vector<Object*> copies(_placeCount, nullptr);
    const auto objectOf = [&copies](const Node& node) {
        return static_cast<GameObject*>(copies[node.Place]);
    };
    for (const Node& node : _nodes) {
        // Parents stand before their children in _nodes, so the parent's copy has already been
        // made here.
        Transform* under = node.Parent < 0
                               ? parent
                               : &objectOf(_nodes[static_cast<std::size_t>(node.Parent)])->GetTransform();
        GameObject* copy = GameObject::CreateWith((*node.MakeTransform)(), *node.Name, under);
        copy->Reserve(node.ComponentCount + 1, node.ChildCount);
        copy->SetLayer(node.Layer);
        copy->SetActive(node.Active);
        copies[node.Place] = copy;
        copies[node.Place + 1] = &copy->GetTransform();
        for (std::size_t c = node.FirstComponent; c < node.FirstComponent + node.ComponentCount; ++c) {
            const ComponentStep& step = _components[c];
            if (step.Make == nullptr) {
                Log::Write(LogLevel::Error,
                           fmt::format("Component type {} is not registered; the copy is made without it",
                                       step.TypeName),
                           copy);
                continue;
            }
            Component* component = (*step.Make)(*copy);
            component->SetEnabled(step.Enabled);
            copies[step.Place] = component;
        }
    }
    // Fields wait until `copies` is filled: a reference from the first child to the second would
    // otherwise be played back as null.
    for (const Node& node : _nodes) {
        auto& transform = *static_cast<Transform*>(copies[node.Place + 1]);
        if (node.PlainTransform) {
            // ReadRotation was applied once, when the plan was made, so the stored rotation can go
            // in as it is.
            transform.SetLocalPlacement(node.Position, node.Rotation, node.Scale);
        } else {
            FieldCopier::Play(_recording, node.TransformFields, transform, copies);
        }
        for (std::size_t c = node.FirstComponent; c < node.FirstComponent + node.ComponentCount; ++c) {
            const ComponentStep& step = _components[c];
            if (step.Make != nullptr) {
                FieldCopier::Play(_recording, step.Fields, *static_cast<Component*>(copies[step.Place]),
                                  copies);
            }
        }
    }
    // The constructor adds the root first, so the list is never empty and its front is the root.
    return objectOf(_nodes.front());
}

}  // namespace Engine
