#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Resources/Asset.h"
#include "korvel/BaseBehaviour.h"
#include "korvel/Tools/ExtensionMethods/EngineExtensionMethods.h"
#include "korvel/Tools/Predicate.h"

namespace Engine {
class Template;
}

namespace Korvel {

// The template registry: one settings asset, "Prefabs", listing every template the game copies at run
// time. Templates are found by the exact run-time type of their root's BaseBehaviour, so code asks for
// "the UnitView template" and never handles paths. Several templates of one type form a group, in
// listed order.
//
// File format: { "_prefabsPaths": ["Templates"], "_prefabs": [{"asset": "Templates/UnitView"}, ...] }
class Prefabs final : public Engine::Asset {
  public:
    std::string_view TypeName() const override { return "Prefabs"; }
    void Fields(Engine::FieldVisitor& visitor) override;
    void OnAfterDeserialize() override;

    // The loaded registry, loading and indexing it first if needed; nullptr when the asset is missing
    // (every later access tries again).
    static Prefabs* Instance();
    static void Init();

    // Without a predicate: the template of exactly type T (the first of its group). With one: the
    // first template of T, in listed order, that passes it. nullptr when there is none; a template
    // whose type only derives from T is not a T here.
    template <class T>
    static T* LoadPrefab(const Tools::Predicate<T>& predicate = {});
    // Every template of exactly type T, in listed order (a new list, empty when there is none).
    template <class T>
    static std::vector<T*> LoadAllPrefabs();
    template <class T>
    static bool HasPrefab();
    // A copy of T's template (see LoadPrefab), made by Copy; nullptr when there is no template.
    template <class T>
    static T* CopyPrefab(Engine::Transform* parent, std::string_view name, bool activate);
    template <class T>
    static T* CopyPrefab(const Tools::Predicate<T>& predicate, Engine::Transform* parent,
                         std::string_view name, bool activate);

    // The authoring check over the listed templates: one "Missing prefab!" per entry that is absent or
    // has no BaseBehaviour on its root; false when it found any.
    bool IsValid(std::vector<std::string>& errors) const;

    // Forgets the loaded registry and its indexes (tests).
    static void Reset();

  private:
    void CachePrefabs();

    static void EnsureInitialized();
    static BaseBehaviour* First(std::type_index type);
    static std::vector<BaseBehaviour*> All(std::type_index type);

    // Authored with the asset (the folders the editor gathers templates from); the game never reads it.
    std::vector<std::string> _prefabsPaths;
    // As authored: the template files. Their roots' BaseBehaviours make up _prefabs.
    std::vector<Engine::Ref<Engine::Template>> _prefabTemplates;
    std::vector<Engine::Ref<BaseBehaviour>> _prefabs;

    static inline Engine::Ref<Prefabs> _instance;
    static inline bool _isInitialized = false;
    // A type is a key of at most one of the two tables; groups hold two templates or more.
    static inline std::unordered_map<std::type_index, Engine::Ref<BaseBehaviour>> _cachedPrefabsSingle;
    static inline std::unordered_map<std::type_index, std::vector<Engine::Ref<BaseBehaviour>>>
        _cachedPrefabsGroups;
};

template <class T>
T* Prefabs::LoadPrefab(const Tools::Predicate<T>& predicate) {
    static_assert(std::is_base_of_v<BaseBehaviour, T>, "templates are found by their BaseBehaviour");
    if (!predicate) {
        // The index holds only templates whose exact type is T.
        return static_cast<T*>(First(typeid(T)));
    }
    for (BaseBehaviour* prefab : All(typeid(T))) {
        if (predicate(*static_cast<T*>(prefab))) {
            return static_cast<T*>(prefab);
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Prefabs::LoadAllPrefabs() {
    static_assert(std::is_base_of_v<BaseBehaviour, T>, "templates are found by their BaseBehaviour");
    std::vector<T*> typed;
    for (BaseBehaviour* prefab : All(typeid(T))) {
        typed.push_back(static_cast<T*>(prefab));
    }
    return typed;
}

template <class T>
bool Prefabs::HasPrefab() {
    return First(typeid(T)) != nullptr;
}

template <class T>
T* Prefabs::CopyPrefab(Engine::Transform* parent, std::string_view name, bool activate) {
    T* prefab = LoadPrefab<T>();
    return prefab != nullptr
               ? Tools::ExtensionMethods::Copy(static_cast<const T*>(prefab), parent, name, activate)
               : nullptr;
}

template <class T>
T* Prefabs::CopyPrefab(const Tools::Predicate<T>& predicate, Engine::Transform* parent, std::string_view name,
                       bool activate) {
    T* prefab = LoadPrefab<T>(predicate);
    return prefab != nullptr
               ? Tools::ExtensionMethods::Copy(static_cast<const T*>(prefab), parent, name, activate)
               : nullptr;
}

}  // namespace Korvel
