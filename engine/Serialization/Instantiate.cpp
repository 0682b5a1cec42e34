/*
 * Clones a GameObject hierarchy in two passes: CopyStructure builds the objects and components and
 * records each pair in a CopyMap, then CopyFields writes each source component to JSON and reads
 * it into its copy. The passes cannot be merged, because a field may refer to an object that comes
 * later in the hierarchy, and its copy must exist before the reference is resolved.
 * InstantiateComponent runs the same path and then finds the matching component in the result.
 */
#include "engine/Serialization/Instantiate.h"

#include <cassert>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonWriter.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// Remembers which source object became which copy, and carries references through JSON as ids.
class CopyMap final : public ReferenceWriter, public ReferenceResolver {
  public:
    void Add(const Object& source, Object& copy) { _copies[&source] = &copy; }

    void Write(Object* object, const ReferenceSlot& /*slot*/, Json& out) override {
        if (object == nullptr) {
            out = nullptr;
            return;
        }
        // Resolve finds objects only through this entry, so it can read back only ids that the
        // same map has written.
        _byId[object->InstanceId()] = object;
        out = Json{{"ref", object->InstanceId()}};
    }

    Object* Resolve(const Json& value, const ReferenceSlot& /*slot*/, std::string& error) override {
        auto found = _byId.find(value.at("ref").get<std::uint64_t>());
        if (found == _byId.end()) {
            error = "lost reference";
            return nullptr;
        }
        auto copy = _copies.find(found->second);
        // A target with no entry in _copies lies outside the hierarchy, or was left out of the
        // copy, and keeps its original pointer.
        return copy != _copies.end() ? copy->second : found->second;
    }

    std::vector<std::pair<Component*, Component*>> Components;

  private:
    std::unordered_map<const Object*, Object*> _copies;
    std::unordered_map<std::uint64_t, Object*> _byId;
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
    // Fields are visited through a mutable object even for writing, so the source has to lose its
    // const here.
    map.Components.emplace_back(const_cast<Transform*>(&sourceTransform), &copy->GetTransform());
    for (const auto& component : source.Components()) {
        // CreateWith has already given the copy its transform, and the pair is mapped above.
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
    for (auto [source, copy] : map.Components) {
        JsonWriter writer(&map);
        writer(nullptr, *source);
        JsonReader reader(writer.Result(), source->GetGameObject().Name(), &map);
        reader(nullptr, *copy);
    }
}

}  // namespace

GameObject* Instantiate(const GameObject& source, Transform* parent) {
    // Declared first, so the scope spans both passes and ends after the map is gone.
    ConstructionScope scope;
    CopyMap map;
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
        // The rank drops only on a type match, because && stops early. With rank 1, the first
        // match tests 1 and leaves 0, and the second match is returned. This relies on the copy
        // keeping the source's order within a type.
        if (candidate->TypeName() == component.TypeName() && rank-- == 0) {
            return candidate.get();
        }
    }
    // Reached when the component's type was not registered and so was left out of the copy.
    return nullptr;
}
}  // namespace Detail

}  // namespace Engine
