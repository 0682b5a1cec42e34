/*
 * Fills and empties one type's stock of idle objects without knowing the type. New copies and
 * returned instances both end up inactive under the holder and at the back of the item list, which
 * the typed Pop scans from the end. Unpark is the way back out.
 */
#include "korvel/Pooling/PoolEntry.h"

#include "engine/Scene/GameObject.h"
#include "korvel/Pooling/IPoolable.h"

namespace Korvel::Pooling {

PoolEntry::PoolEntry(Engine::Transform* poolRoot, std::type_index type, std::string_view typeName)
    : _type(type), _typeName(typeName), _poolRoot(poolRoot) {
    Holder();
}

int PoolEntry::Count() const {
    int count = 0;
    // An object destroyed while parked leaves an empty reference until Pop comes across it, so
    // three items with one destroyed count as 2.
    for (const auto& item : _items) {
        count += item ? 1 : 0;
    }
    return count;
}

Engine::Transform& PoolEntry::Holder() {
    if (!_parent) {
        _parent = &Engine::GameObject::Create(_typeName, _poolRoot.Get())->GetTransform();
    }
    return *_parent;
}

void PoolEntry::Spawn(BaseBehaviour* source, int count) {
    SpawnInto(source, count, nullptr);
}

void PoolEntry::SpawnInto(BaseBehaviour* source, int count, std::vector<BaseBehaviour*>* spawned) {
    // Tested before the source, so asking for zero copies of a null template logs nothing.
    if (count <= 0) {
        return;
    }
    if (source == nullptr) {
        Engine::Log::Error("Null prefab");
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Under the inactive pool root the copy does not wake; it wakes when it is first popped.
        BaseBehaviour* copy =
            Tools::ExtensionMethods::Copy(static_cast<const BaseBehaviour*>(source), &Holder(), "", true);
        if (copy == nullptr) {
            return;  // the copy could not be made (logged); more attempts would fail alike
        }
        // Clears the copy's own active flag as well, so a Pop with activate false leaves it
        // inactive even under an active parent.
        copy->GetGameObject().SetActive(false);
        _items.emplace_back(copy);
        if (spawned != nullptr) {
            spawned->push_back(copy);
        }
    }
}

void PoolEntry::Push(BaseBehaviour* item) {
    if (item == nullptr) {
        Engine::Log::Error("Trying to push null obj");
        return;
    }
    Engine::Transform& holder = Holder();
    if (item->GetTransform().Parent() == &holder) {
        // Parked twice it would be handed out twice, to two owners at once.
        Engine::Log::Error("Trying to push {} that is already in the pool", item->GetGameObject().Name());
        return;
    }
    // The callback runs first, while the item still sits under its old parent and before it is
    // deactivated here.
    if (auto* poolable = dynamic_cast<IPoolable*>(item)) {
        poolable->OnPushedBackToPool();
    }
    item->GetTransform().SetParent(&holder, false);
    item->GetGameObject().SetActive(false);
    _items.emplace_back(item);
}

void PoolEntry::Unpark(BaseBehaviour& item, Engine::Transform* parent, bool activate) {
    Engine::Transform& transform = item.GetTransform();
    // The parent is set first because position and scale are local to it; activation comes last,
    // so the item wakes in its final place.
    transform.SetParent(parent, false);
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (activate) {
        item.GetGameObject().SetActive(true);
    }
}

void PoolEntry::LogNoPrefab(std::string_view typeName) {
    Engine::Log::Error("There is no prefab of type {}", typeName);
}

}  // namespace Korvel::Pooling
