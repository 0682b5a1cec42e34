#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Scene/Transform.h"
#include "korvel/BaseBehaviour.h"
#include "korvel/Prefabs.h"
#include "korvel/Tools/ExtensionMethods/EngineExtensionMethods.h"
#include "korvel/Tools/Predicate.h"
#include "korvel/Tools/TypeNameOf.h"

namespace Korvel::Pooling {

// The idle instances of one type key, parked inactive under a holder object named after the type.
// Instances handed out are not tracked; they come back through Push.
class PoolEntry {
  public:
    // Creates the holder under the pool root (nullptr: the scene root).
    PoolEntry(Engine::Transform* poolRoot, std::type_index type, std::string_view typeName);
    PoolEntry(const PoolEntry&) = delete;
    PoolEntry& operator=(const PoolEntry&) = delete;

    // The type key: the type the pool operation was asked for, not the instances' run-time type.
    std::type_index Type() const { return _type; }

    // The template copied when the entry runs dry; set by prewarming from a given template.
    BaseBehaviour* Source() const { return _source.Get(); }
    void SetSource(BaseBehaviour* source) { _source = source; }

    // The idle instances.
    int Count() const;

    // Parks `count` new copies of `source`.
    void Spawn(BaseBehaviour* source, int count);
    // The same, remembering `source` as the entry's Source.
    template <class T>
    void Spawn(T* source, int count);
    // The same with the registered template of T that passes the predicate (the first one without).
    template <class T>
    void Spawn(int count, const Tools::Predicate<T>& predicate = {});
    template <class T>
    std::vector<T*> SpawnAndReturn(T* source, int count);
    // Nothing (no list at all) when T has no registered template.
    template <class T>
    std::optional<std::vector<T*>> SpawnAndReturn(int count, const Tools::Predicate<T>& predicate = {});

    // Parks an instance: tells it if it is IPoolable, moves it under the holder and deactivates it.
    void Push(BaseBehaviour* item);

    // The most recently parked instance (with a predicate, the most recent that passes it), placed
    // under `parent` at local position zero and scale one, activated if `activate`. With none idle:
    // a new copy of the registered template passing the predicate; else, without a predicate, a copy
    // of Source, which is always active; else a copy of T's registered template (nullptr when T has
    // none).
    template <class T>
    T* Pop(Engine::Transform* parent, bool activate, const Tools::Predicate<T>& predicate = {});

  private:
    // The holder; made again if something destroyed it.
    Engine::Transform& Holder();
    void SpawnInto(BaseBehaviour* source, int count, std::vector<BaseBehaviour*>* spawned);
    static void Unpark(BaseBehaviour& item, Engine::Transform* parent, bool activate);
    static void LogNoPrefab(std::string_view typeName);
    // Copies of a T are Ts.
    template <class T>
    static std::vector<T*> Typed(const std::vector<BaseBehaviour*>& items) {
        std::vector<T*> typed;
        typed.reserve(items.size());
        for (BaseBehaviour* item : items) {
            typed.push_back(static_cast<T*>(item));
        }
        return typed;
    }

    std::type_index _type;
    std::string _typeName;
    Engine::Ref<BaseBehaviour> _source;
    std::vector<Engine::Ref<BaseBehaviour>> _items;  // the most recently parked last
    Engine::Ref<Engine::Transform> _poolRoot;
    Engine::Ref<Engine::Transform> _parent;
};

template <class T>
void PoolEntry::Spawn(T* source, int count) {
    SetSource(source);
    Spawn(static_cast<BaseBehaviour*>(source), count);
}

template <class T>
void PoolEntry::Spawn(int count, const Tools::Predicate<T>& predicate) {
    T* prefab = Prefabs::LoadPrefab<T>(predicate);
    if (prefab == nullptr) {
        LogNoPrefab(Tools::TypeNameOf<T>());
        return;
    }
    Spawn(static_cast<BaseBehaviour*>(prefab), count);
}

template <class T>
std::vector<T*> PoolEntry::SpawnAndReturn(T* source, int count) {
    SetSource(source);
    std::vector<BaseBehaviour*> spawned;
    SpawnInto(source, count, &spawned);
    return Typed<T>(spawned);
}

template <class T>
std::optional<std::vector<T*>> PoolEntry::SpawnAndReturn(int count, const Tools::Predicate<T>& predicate) {
    T* prefab = Prefabs::LoadPrefab<T>(predicate);
    if (prefab == nullptr) {
        LogNoPrefab(Tools::TypeNameOf<T>());
        return std::nullopt;
    }
    std::vector<BaseBehaviour*> spawned;
    SpawnInto(prefab, count, &spawned);
    return Typed<T>(spawned);
}

template <class T>
T* PoolEntry::Pop(Engine::Transform* parent, bool activate, const Tools::Predicate<T>& predicate) {
    for (std::size_t i = _items.size(); i-- > 0;) {
        BaseBehaviour* item = _items[i].Get();
        if (item == nullptr) {
            _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));  // destroyed while parked
            continue;
        }
        T* typed = dynamic_cast<T*>(item);
        if (typed == nullptr || (predicate && !predicate(*typed))) {
            continue;
        }
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
        Unpark(*typed, parent, activate);
        return typed;
    }
    if (predicate) {
        return Prefabs::CopyPrefab<T>(predicate, parent, "", activate);
    }
    if (T* source = dynamic_cast<T*>(_source.Get())) {
        return Tools::ExtensionMethods::Copy(static_cast<const T*>(source), parent, "", true);
    }
    return Prefabs::CopyPrefab<T>(parent, "", activate);
}

}  // namespace Korvel::Pooling
