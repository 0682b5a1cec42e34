/*
 * Keeps two tables of factories by type name, one for transforms and one for other components, and
 * looks names up in them. Register in the header fills them; the functions here find a factory and
 * either run it or hand out its address.
 */
#include "engine/Serialization/ComponentRegistry.h"

#include "engine/Scene/GameObject.h"

namespace Engine {

std::map<std::string, ComponentRegistry::ComponentFactory, std::less<>>& ComponentRegistry::Components() {
    static std::map<std::string, ComponentFactory, std::less<>> factories;
    return factories;
}

std::map<std::string, ComponentRegistry::TransformFactory, std::less<>>& ComponentRegistry::Transforms() {
    static std::map<std::string, TransformFactory, std::less<>> factories{
        {"Transform", [] { return std::make_unique<Transform>(); }}};
    return factories;
}

// A transform type counts as registered too, although Add has no factory for it and returns
// nullptr.
bool ComponentRegistry::IsRegistered(std::string_view name) {
    return Components().contains(name) || Transforms().contains(name);
}

Component* ComponentRegistry::Add(GameObject& object, std::string_view name) {
    auto it = Components().find(name);
    return it != Components().end() ? it->second(object) : nullptr;
}

std::unique_ptr<Transform> ComponentRegistry::CreateTransform(std::string_view name) {
    auto it = Transforms().find(name);
    return it != Transforms().end() ? it->second() : nullptr;
}

// Map entries stay put when others are inserted, so the pointer holds; registering the name again
// replaces the function behind it.
const ComponentRegistry::ComponentFactory* ComponentRegistry::ComponentFactoryOf(std::string_view name) {
    auto it = Components().find(name);
    return it != Components().end() ? &it->second : nullptr;
}

const ComponentRegistry::TransformFactory* ComponentRegistry::TransformFactoryOf(std::string_view name) {
    auto it = Transforms().find(name);
    return it != Transforms().end() ? &it->second : nullptr;
}

}  // namespace Engine
