/*
 * Turns a template's JSON into a tree of objects in two passes. The first walks the nodes from the
 * root down: each becomes a new object or a copy of an included template, then gets its plain
 * settings, while its id is noted and the JSON of its fields is queued. The second hands the
 * queued JSON to JsonReader, which comes back to the same builder to resolve references against
 * the noted ids. A count shared by both kinds of node stops the first pass at the object limit.
 * Trouble within a node is logged and the walk goes on, so the build fails only when no root
 * results.
 */
#include "engine/Serialization/TemplateBuilder.h"

#include <fmt/core.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Resources/Resources.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/Instantiate.h"
#include "engine/Serialization/JsonReader.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// Serves a single build. It keeps plain pointers to objects and into the parsed JSON and owns
// neither, so the tree and the JSON must both stay in place until ReadFields is done.
class Builder final : public ReferenceResolver {
  public:
    explicit Builder(std::string source) : _source(std::move(source)) {}

    // With a null parent, ownership of the new object goes to *detachedRoot, which must then be
    // given. With a parent, detachedRoot is not touched and may be null. The returned pointer
    // never carries ownership.
    GameObject* BuildNode(const Json& node, Transform* parent, std::unique_ptr<GameObject>* detachedRoot);
    void ReadFields();

    Object* Resolve(const Json& value, const ReferenceSlot& slot, std::string& error) override;

  private:
    // Fields points into the JSON given to Build, not to a copy.
    struct PendingFields {
        Component* Target;
        const Json* Fields;
    };

    void Error(const std::string& what) { Log::Error("{}: {}", _source, what); }
    GameObject* NewObject(const Json& node, Transform* parent, std::unique_ptr<GameObject>* detachedRoot);
    GameObject* NewInstance(const Json& node, Transform* parent, std::unique_ptr<GameObject>* detachedRoot);
    void ApplyNode(const Json& node, GameObject& object);
    // Counts objects about to be built; false (said once) when they would pass the most.
    bool Take(std::int64_t objects);

    std::string _source;
    // Holds ids of this file's own nodes only. An instance is known by the id on its including
    // node; the ids inside the included template are not entered here, so references cannot reach
    // its inner objects.
    std::map<std::int64_t, GameObject*> _ids;
    std::vector<PendingFields> _pending;
    // Includes that failed, reported once each however many instances of them the file holds.
    std::set<std::string> _failedIncludes;
    // Objects built so far, those of included templates counted in; past the most, nothing more is.
    std::int64_t _objects = 0;
    // Once set, BuildNode returns at its first line, which is also what keeps the limit message
    // from being logged again for each remaining node.
    bool _tooMany = false;
};

// Counts the transform's own object and everything below it: a parent with two childless children
// gives 1 + 1 + 1 = 3.
std::int64_t CountObjects(const Transform& transform) {
    std::int64_t count = 1;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        count += CountObjects(transform.GetChild(i));
    }
    return count;
}

// Leaves `out` untouched and returns false both for a missing key and for a value of the wrong
// type, so callers set their default first. A wrong type is not reported here. Numbers must be
// JSON integers: 2 is taken, 2.0 is not.
template <class T>
bool ReadKey(const Json& node, const char* key, T& out) {
    auto it = node.find(key);
    if (it == node.end()) {
        return false;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean())
            return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string())
            return false;
    } else {
        if (!it->is_number_integer())
            return false;
    }
    out = it->template get<T>();
    return true;
}

GameObject* Builder::BuildNode(const Json& node, Transform* parent,
                               std::unique_ptr<GameObject>* detachedRoot) {
    if (_tooMany) {
        return nullptr;
    }
    if (!node.is_object()) {
        Error(fmt::format("an object node must be a JSON object, found {}", node.type_name()));
        return nullptr;
    }
    // The mere presence of "template" makes the node an instance; if its value is not a string,
    // NewInstance reports it and the node is dropped. An instance keeps the transform type of the
    // included template, as only NewObject looks at the type asked for.
    GameObject* object = node.contains("template") ? NewInstance(node, parent, detachedRoot)
                                                   : NewObject(node, parent, detachedRoot);
    if (object == nullptr) {
        return nullptr;
    }
    // Runs for both kinds of node, so an including node can rename its instance, override its
    // components and add children to it.
    ApplyNode(node, *object);
    return object;
}

GameObject* Builder::NewObject(const Json& node, Transform* parent,
                               std::unique_ptr<GameObject>* detachedRoot) {
    // This default stands when the node has no transform, when the transform is not an object, or
    // when it names no type.
    std::string transformType = "Transform";
    if (auto transform = node.find("transform"); transform != node.end() && transform->is_object()) {
        ReadKey(*transform, "type", transformType);
    }
    std::unique_ptr<Transform> transform = ComponentRegistry::CreateTransform(transformType);
    if (transform == nullptr) {
        Error(fmt::format("unknown transform type '{}'; a plain Transform is used", transformType));
        transform = std::make_unique<Transform>();
    }
    // Counted before the object is made, so a refused node leaves nothing in the tree; the unused
    // transform is freed on return.
    if (!Take(1)) {
        return nullptr;
    }
    std::string name = "GameObject";
    ReadKey(node, "name", name);
    if (parent == nullptr) {
        *detachedRoot = GameObject::CreateDetached(std::move(transform), std::move(name));
        return detachedRoot->get();
    }
    return GameObject::CreateWith(std::move(transform), std::move(name), parent);
}

GameObject* Builder::NewInstance(const Json& node, Transform* parent,
                                 std::unique_ptr<GameObject>* detachedRoot) {
    std::string path;
    if (!ReadKey(node, "template", path)) {
        Error("\"template\" must be the path of a template");
        return nullptr;
    }
    // A template that includes itself is refused by the resource store.
    GameObject* included = Resources::LoadTemplate(path);
    if (included == nullptr) {
        // insert reports true only for a path not yet in the set, so a template included fifty
        // times and failing each time is logged once.
        if (_failedIncludes.insert(path).second) {
            Error(fmt::format("the included template '{}' could not be loaded; its instances are left out",
                              path));
        }
        return nullptr;
    }
    // The whole included tree is counted before any of it is copied, so an instance is built
    // complete or not at all. With 19,990 objects built, an included tree of 15 would make 20,005
    // and is refused.
    if (!Take(CountObjects(included->GetTransform()))) {
        return nullptr;
    }
    if (parent != nullptr) {
        return Instantiate(*included, parent);
    }
    // An instance at the root: copy it under a scratch detached object, then take the copy out.
    auto holder = GameObject::CreateDetached(std::make_unique<Transform>(), "~Holder");
    // The holder is new and has no other child, so the copy is child 0. It must be taken out
    // before the holder is destroyed at the end of this function. The holder is not counted
    // against the limit.
    Instantiate(*included, &holder->GetTransform());
    *detachedRoot = GameObject::TakeOutAsAsset(holder->GetTransform().GetChild(0).GetGameObject());
    return detachedRoot->get();
}

bool Builder::Take(std::int64_t objects) {
    // Reaching the limit exactly is allowed. A refusal leaves the count as it was.
    if (_objects + objects > TemplateBuilder::kMaximumObjects) {
        _tooMany = true;
        Error(
            fmt::format("the template builds more than the {} objects a template may have, counting those of "
                        "the templates it includes; the objects past them are left out",
                        TemplateBuilder::kMaximumObjects));
        return false;
    }
    _objects += objects;
    return true;
}

// Applies what can be set at once and queues the rest. Keys that are absent change nothing, so an
// instance keeps the values it was copied with.
void Builder::ApplyNode(const Json& node, GameObject& object) {
    std::string name;
    if (ReadKey(node, "name", name)) {
        object.SetName(name);
    }
    bool active = true;
    if (ReadKey(node, "active", active)) {
        object.SetActive(active);
    }
    int layer = 0;
    if (ReadKey(node, "layer", layer)) {
        object.SetLayer(layer);
    }
    std::int64_t id = 0;
    if (ReadKey(node, "id", id)) {
        // emplace does not replace an entry, so the first object keeps the id. The second is still
        // built.
        if (!_ids.emplace(id, &object).second) {
            Error(fmt::format("id {} is used twice; '{}' cannot be referred to by it", id, object.Name()));
        }
    }
    // Queued without a check of its JSON type; the value goes to the reader as it stands.
    if (auto transform = node.find("transform"); transform != node.end()) {
        _pending.push_back({&object.GetTransform(), &*transform});
    }
    if (auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) {
            Error(fmt::format("'{}': \"components\" must be a list", object.Name()));
        } else {
            for (const Json& entry : *components) {
                std::string type;
                if (!entry.is_object() || !ReadKey(entry, "type", type)) {
                    Error(fmt::format("'{}': a component needs a \"type\"", object.Name()));
                    continue;
                }
                // On an instance, a component of a type the instance has already is an override.
                Component* target = nullptr;
                for (const auto& existing : object.Components()) {
                    // Compared by exact type name, and the first match is taken. Without a match
                    // the component is added, to an instance as well.
                    if (existing->TypeName() == type) {
                        target = existing.get();
                        break;
                    }
                }
                if (target == nullptr) {
                    target = ComponentRegistry::Add(object, type);
                }
                if (target == nullptr) {
                    Error(fmt::format("'{}': unknown component type '{}' is left out", object.Name(), type));
                    continue;
                }
                // Set only when the entry says so; an override that leaves "enabled" out keeps the
                // component's present state.
                bool enabled = true;
                if (ReadKey(entry, "enabled", enabled)) {
                    target->SetEnabled(enabled);
                }
                if (auto fields = entry.find("fields"); fields != entry.end()) {
                    _pending.push_back({target, &*fields});
                }
            }
        }
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            Error(fmt::format("'{}': \"children\" must be a list", object.Name()));
        } else {
            for (const Json& child : *children) {
                // A null result is ignored on purpose: the cause has been logged by then, and the
                // siblings are still built.
                BuildNode(child, &object.GetTransform(), nullptr);
            }
        }
    }
}

// Must run after the whole tree is built, when the ids are complete. The label given to the reader
// names the file, component type and object, and `this` makes the reader resolve references
// through Resolve.
void Builder::ReadFields() {
    for (const PendingFields& pending : _pending) {
        JsonReader reader(*pending.Fields,
                          fmt::format("{} ({} on '{}')", _source, pending.Target->TypeName(),
                                      pending.Target->GetGameObject().Name()),
                          this);
        reader(nullptr, *pending.Target);
    }
}

Object* Builder::Resolve(const Json& value, const ReferenceSlot& slot, std::string& error) {
    if (!value.is_object()) {
        error = "expected null, {\"ref\": id} or {\"asset\": \"path\"}";
        return nullptr;
    }
    // A string "asset" wins over a "ref" in the same object. An "asset" of another type is passed
    // over, and the value is then judged by its "ref".
    if (auto asset = value.find("asset"); asset != value.end() && asset->is_string()) {
        return Resources::LoadAsset(asset->get<std::string>(), *slot.TargetType, error);
    }
    auto ref = value.find("ref");
    if (ref == value.end() || !ref->is_number_integer()) {
        error = "expected null, {\"ref\": id} or {\"asset\": \"path\"}";
        return nullptr;
    }
    auto found = _ids.find(ref->get<std::int64_t>());
    if (found == _ids.end()) {
        error = fmt::format("no object has id {}", ref->get<std::int64_t>());
        return nullptr;
    }
    GameObject* object = found->second;
    // Set both tests the type and stores the reference, so the first candidate it accepts ends the
    // search. The object itself is tried before its components, which are tried in their order; a
    // field of a component type therefore gets the first fitting component on the referenced
    // object.
    if (slot.Set(slot.Address, object)) {
        return object;
    }
    for (const auto& component : object->Components()) {
        if (slot.Set(slot.Address, component.get())) {
            return component.get();
        }
    }
    error =
        fmt::format("object {} ('{}') has no component of the field's type", found->first, object->Name());
    return nullptr;
}

}  // namespace

std::unique_ptr<Template> TemplateBuilder::Build(const Json& file, const std::string& source,
                                                 std::string& error) {
    if (!file.is_object() || !file.contains("root")) {
        error = "a template needs a \"root\" object";
        return nullptr;
    }
    auto result = std::unique_ptr<Template>(new Template());
    Builder builder(source);
    builder.BuildNode(file["root"], nullptr, &result->_root);
    // The particular cause is already in the log, as each path on which BuildNode returns null for
    // the root reports it first.
    if (result->_root == nullptr) {
        error = "the root object could not be built";
        return nullptr;
    }
    builder.ReadFields();
    return result;
}

}  // namespace Engine
