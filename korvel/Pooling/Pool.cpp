/*
 * Holds the untyped half of the pool: the inactive root and the list of entries, looked up by
 * type. The header's templates turn T into a type key and call in here. Init has to run before an
 * entry is made for that entry to be given the root.
 */
#include "korvel/Pooling/Pool.h"

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace Korvel::Pooling {

void Pool::Init(Engine::Transform* root) {
    _parent = &Engine::GameObject::Create("~Pool", root)->GetTransform();
    // Inactive, so that nothing parked below it is seen or gets per-frame or trigger callbacks.
    _parent->GetGameObject().SetActive(false);
}

PoolEntry* Pool::FindEntry(std::type_index type) {
    for (const auto& entry : _entries) {
        if (entry->Type() == type) {
            return entry.get();
        }
    }
    return nullptr;
}

PoolEntry* Pool::CreateEntry(std::type_index type, std::string_view typeName) {
    // The list owns entries through pointers, so the returned address stays valid when the vector
    // grows, until Reset.
    return _entries.emplace_back(std::make_unique<PoolEntry>(_parent.Get(), type, typeName)).get();
}

void Pool::LogNoEntry(std::string_view typeName) {
    Engine::Log::Error("There is no pool of type {} to pop from; prewarm or push one first", typeName);
}

void Pool::Reset() {
    _entries.clear();
    if (Engine::GameObject* root = _parent ? &_parent->GetGameObject() : nullptr) {
        Engine::Scene::DestroyImmediate(root);
    }
    _parent.Reset();
}

}  // namespace Korvel::Pooling
