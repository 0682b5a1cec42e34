#include "engine/Serialization/Instantiate.h"

#include <cassert>
#include <unordered_map>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/FieldCopier.h"

namespace Engine {
namespace {

// Which source object became which copy, and the pairs of components whose fields are copied once
// the whole structure exists (so that a reference to a later sibling finds its copy).
struct CopyMap {
    // Room for every object and component of `source`'s hierarchy, so that the map does not regrow.
    explicit CopyMap(const GameObject& source) {
        const std::size_t components = CountComponents(source.GetTransform());
        Copies.reserve(components * 2);  // every object has a transform, so no more objects than components
        Components.reserve(components);
    }

    static std::size_t CountComponents(const Transform& transform) {
        std::size_t count = transform.GetGameObject().Components().size();
        for (int i = 0; i < transform.ChildCount(); ++i) {
            count += CountComponents(transform.GetChild(i));
        }
        return count;
    }

    void Add(const Object& source, Object& copy) { Copies[&source] = &copy; }

    std::unordered_map<const Object*, Object*> Copies;
    std::vector<std::pair<Component*, Component*>> Components;
};

GameObject* CopyStructure(const GameObject& source, Transform* parent, CopyMap& map) {
    const Transform& sourceTransform = source.GetTransform();
    std::unique_ptr<Transform> transform = ComponentRegistry::CreateTransform(sourceTransform.TypeName());
    assert(transform != nullptr && "every transform type is registered");
    GameObject* copy = GameObject::CreateWith(std::move(transform), source.Name(), parent);
    copy->SetLayer(source.Layer());
    copy->SetActive(source.ActiveSelf());
    map.Add(source, *copy);
    map.Add(sourceTransform, copy->GetTransform());
    map.Components.emplace_back(const_cast<Transform*>(&sourceTransform), &copy->GetTransform());
    for (const auto& component : source.Components()) {
        if (component.get() == &sourceTransform) {
            continue;
        }
        Component* added = ComponentRegistry::Add(*copy, component->TypeName());
        if (added == nullptr) {
            Log::Write(LogLevel::Error,
                       fmt::format("Component type {} is not registered; the copy is made without it",
                                   component->TypeName()),
                       &source);
            continue;
        }
        added->SetEnabled(component->Enabled());
        map.Add(*component, *added);
        map.Components.emplace_back(component.get(), added);
    }
    for (int i = 0; i < sourceTransform.ChildCount(); ++i) {
        CopyStructure(sourceTransform.GetChild(i).GetGameObject(), &copy->GetTransform(), map);
    }
    return copy;
}

void CopyFields(CopyMap& map) {
    FieldCopier copier(map.Copies);
    for (auto [source, copy] : map.Components) {
        copier.Copy(*source, *copy);
    }
}

}  // namespace

GameObject* Instantiate(const GameObject& source, Transform* parent) {
    ConstructionScope scope;
    CopyMap map(source);
    GameObject* copy = CopyStructure(source, parent, map);
    CopyFields(map);
    return copy;
}

namespace Detail {
Component* InstantiateComponent(const Component& component, Transform* parent) {
    const GameObject& source = component.GetGameObject();
    // The copy's match is the component of the same type at the same rank among its kind.
    int rank = 0;
    for (const auto& candidate : source.Components()) {
        if (candidate.get() == &component) {
            break;
        }
        rank += candidate->TypeName() == component.TypeName() ? 1 : 0;
    }
    GameObject* copy = Instantiate(source, parent);
    for (const auto& candidate : copy->Components()) {
        if (candidate->TypeName() == component.TypeName() && rank-- == 0) {
            return candidate.get();
        }
    }
    return nullptr;
}
}  // namespace Detail

}  // namespace Engine
