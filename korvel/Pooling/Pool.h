#pragma once

#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/Core/Ref.h"
#include "korvel/Pooling/PoolEntry.h"

namespace Korvel::Pooling {

// The object pool: per type, idle instances parked under one inactive root, "~Pool", so that views
// and effects are recycled instead of being made and destroyed during play. Every operation except
// GetPoolCount and Pop(behaviour) creates the entry of T when it is missing. The pool never destroys
// what it holds.
class Pool {
  public:
    // Creates an inactive pool root under `root` (nullptr: the scene root). Called again it makes a
    // new root for the entries made from then on; the entries made before keep their holders.
    static void Init(Engine::Transform* root = nullptr);

    template <class T>
    static PoolEntry* GetPoolEntry(bool createIfNotExists);
    // Idle instances of T; 0, with nothing created, for a type never used.
    template <class T>
    static int GetPoolCount();

    // Parks `count` copies of T's registered template (the first passing the predicate).
    template <class T>
    static void Spawn(int count, const Tools::Predicate<T>& predicate = {});
    // Parks `count` copies of the given template, which becomes the entry's Source.
    template <class T>
    static void Spawn(T* obj, int count);
    template <class T>
    static std::optional<std::vector<T*>> SpawnAndReturn(int count,
                                                         const Tools::Predicate<T>& predicate = {});

    // An instance of T under `parent`; see PoolEntry::Pop.
    template <class T>
    static T* Pop(Engine::Transform* parent, bool activate = true, const Tools::Predicate<T>& predicate = {});
    // An active instance of T under the parent of `behaviour`. T must have been prewarmed or pushed
    // before; otherwise this logs and gives nullptr.
    template <class T>
    static T* Pop(T& behaviour);

    template <class T>
    static void PushToPool(T* item);
    template <class T>
    static void PushAllToPoolAndClear(std::vector<T*>& list);
    template <class T>
    static void PushAllToPoolAndClear(std::vector<Engine::Ref<T>>& list);

    // Destroys the pool root with everything parked under it and forgets every entry (tests, shutdown).
    static void Reset();

  private:
    static PoolEntry* FindEntry(std::type_index type);
    static PoolEntry* CreateEntry(std::type_index type, std::string_view typeName);
    static void LogNoEntry(std::string_view typeName);

    static inline Engine::Ref<Engine::Transform> _parent;
    static inline std::vector<std::unique_ptr<PoolEntry>> _entries;
};

template <class T>
PoolEntry* Pool::GetPoolEntry(bool createIfNotExists) {
    static_assert(std::is_base_of_v<BaseBehaviour, T>, "pooled types derive from BaseBehaviour");
    PoolEntry* entry = FindEntry(typeid(T));
    if (entry == nullptr && createIfNotExists) {
        entry = CreateEntry(typeid(T), Tools::TypeNameOf<T>());
    }
    return entry;
}

template <class T>
int Pool::GetPoolCount() {
    const PoolEntry* entry = GetPoolEntry<T>(false);
    return entry != nullptr ? entry->Count() : 0;
}

template <class T>
void Pool::Spawn(int count, const Tools::Predicate<T>& predicate) {
    GetPoolEntry<T>(true)->template Spawn<T>(count, predicate);
}

template <class T>
void Pool::Spawn(T* obj, int count) {
    GetPoolEntry<T>(true)->Spawn(obj, count);
}

template <class T>
std::optional<std::vector<T*>> Pool::SpawnAndReturn(int count, const Tools::Predicate<T>& predicate) {
    return GetPoolEntry<T>(true)->template SpawnAndReturn<T>(count, predicate);
}

template <class T>
T* Pool::Pop(Engine::Transform* parent, bool activate, const Tools::Predicate<T>& predicate) {
    return GetPoolEntry<T>(true)->template Pop<T>(parent, activate, predicate);
}

template <class T>
T* Pool::Pop(T& behaviour) {
    PoolEntry* entry = GetPoolEntry<T>(false);
    if (entry == nullptr) {
        LogNoEntry(Tools::TypeNameOf<T>());
        return nullptr;
    }
    return entry->template Pop<T>(behaviour.GetTransform().Parent(), true);
}

template <class T>
void Pool::PushToPool(T* item) {
    GetPoolEntry<T>(true)->Push(item);
}

template <class T>
void Pool::PushAllToPoolAndClear(std::vector<T*>& list) {
    PoolEntry* entry = GetPoolEntry<T>(true);
    for (T* item : list) {
        entry->Push(item);
    }
    list.clear();
}

template <class T>
void Pool::PushAllToPoolAndClear(std::vector<Engine::Ref<T>>& list) {
    PoolEntry* entry = GetPoolEntry<T>(true);
    for (const Engine::Ref<T>& item : list) {
        entry->Push(item.Get());
    }
    list.clear();
}

}  // namespace Korvel::Pooling
