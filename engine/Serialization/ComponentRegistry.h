#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Scene/GameObject.h"

namespace Engine {

// The component types that templates may name, by their type name. Each layer registers its own
// types once at start-up (Engine::RegisterEngineTypes and the layers' RegisterTypes functions); a
// template naming an unregistered type loads without that component and logs one error.
class ComponentRegistry {
  public:
    using ComponentFactory = std::function<Component*(GameObject&)>;
    using TransformFactory = std::function<std::unique_ptr<Transform>()>;

    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (std::is_base_of_v<Transform, T>) {
            Transforms()[std::move(name)] = [] { return std::unique_ptr<Transform>(new T()); };
        } else {
            Components()[std::move(name)] = [](GameObject& object) -> Component* {
                return object.AddComponent<T>();
            };
        }
    }

    static bool IsRegistered(std::string_view name);
    // Adds a component of the named type; nullptr when the type is unknown.
    static Component* Add(GameObject& object, std::string_view name);
    // A new transform of the named type ("Transform", "RectTransform"); nullptr when unknown.
    static std::unique_ptr<Transform> CreateTransform(std::string_view name);
    // The factories themselves, for copies that look each type up once and create it many times;
    // nullptr when the type is unknown. They stay valid for the run.
    static const ComponentFactory* ComponentFactoryOf(std::string_view name);
    static const TransformFactory* TransformFactoryOf(std::string_view name);

  private:
    static std::map<std::string, ComponentFactory, std::less<>>& Components();
    static std::map<std::string, TransformFactory, std::less<>>& Transforms();
};

}  // namespace Engine
