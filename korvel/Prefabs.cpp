/*
 * Turns the authored list of template files into two lookup tables keyed by the run-time type of
 * each root's behaviour. Deserialization resolves the roots, the first access loads the asset and
 * indexes them, and First and All then answer the typed lookups from the tables. The tables and
 * the loaded instance are static, so they are filled and reset together.
 */
#include "korvel/Prefabs.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Resources/Resources.h"
#include "engine/Resources/Template.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Korvel {

void Prefabs::Fields(Engine::FieldVisitor& visitor) {
    visitor("_prefabsPaths", _prefabsPaths);
    // The file's "_prefabs" key fills the template references; the member of that name is derived
    // from them after loading.
    visitor("_prefabs", _prefabTemplates);
}

namespace {

BaseBehaviour* RootBehaviour(const Engine::Ref<Engine::Template>& prefabTemplate) {
    Engine::GameObject* root = prefabTemplate ? prefabTemplate->Root() : nullptr;
    return root != nullptr ? root->GetComponent<BaseBehaviour>() : nullptr;
}

}  // namespace

void Prefabs::OnAfterDeserialize() {
    _prefabs.clear();
    _prefabs.reserve(_prefabTemplates.size());
    for (const auto& prefabTemplate : _prefabTemplates) {
        BaseBehaviour* component = RootBehaviour(prefabTemplate);
        if (prefabTemplate && component == nullptr) {
            Engine::Log::Error("Prefabs: template '{}' has no BaseBehaviour on its root object",
                               prefabTemplate->Path());
        }
        // Unusable templates are added as empty references too; CachePrefabs later drops them and
        // logs once for the lot.
        _prefabs.emplace_back(component);
    }
}

Prefabs* Prefabs::Instance() {
    EnsureInitialized();
    return _instance.Get();
}

void Prefabs::Init() {
    if (_isInitialized) {
        return;
    }
    _instance = Engine::Resources::Load<Prefabs>("Prefabs");
    if (!_instance) {
        return;  // not initialised: the next access tries again
    }
    _isInitialized = true;
    _instance->CachePrefabs();
}

void Prefabs::EnsureInitialized() {
    if (!_isInitialized) {
        Init();
    }
}

void Prefabs::CachePrefabs() {
    _cachedPrefabsSingle.clear();
    _cachedPrefabsGroups.clear();
    if (std::erase_if(_prefabs, [](const Engine::Ref<BaseBehaviour>& prefab) { return !prefab; }) > 0) {
        Engine::Log::Error("Prefabs asset has null entries");
    }
    for (const auto& prefab : _prefabs) {
        // typeid on a reference to a polymorphic object gives its run-time type, so a derived
        // behaviour is indexed under its own type and not under its base.
        const BaseBehaviour& component = *prefab.Get();
        const std::type_index type = typeid(component);
        // With three templates of one type, the first lands in the single table, the second moves
        // both into a new group, and the third is appended to that group. Listed order is kept
        // throughout.
        if (auto group = _cachedPrefabsGroups.find(type); group != _cachedPrefabsGroups.end()) {
            group->second.push_back(prefab);
        } else if (auto single = _cachedPrefabsSingle.find(type); single != _cachedPrefabsSingle.end()) {
            _cachedPrefabsGroups[type] = {single->second, prefab};
            // Erased only after its template has been copied into the group, which leaves the type
            // in one table.
            _cachedPrefabsSingle.erase(single);
        } else {
            _cachedPrefabsSingle.emplace(type, prefab);
        }
    }
}

BaseBehaviour* Prefabs::First(std::type_index type) {
    EnsureInitialized();
    if (auto single = _cachedPrefabsSingle.find(type); single != _cachedPrefabsSingle.end()) {
        return single->second.Get();
    }
    if (auto group = _cachedPrefabsGroups.find(type); group != _cachedPrefabsGroups.end()) {
        // A group is created with two templates and never shrinks, so front() has an element.
        return group->second.front().Get();
    }
    return nullptr;
}

std::vector<BaseBehaviour*> Prefabs::All(std::type_index type) {
    EnsureInitialized();
    std::vector<BaseBehaviour*> all;
    if (auto group = _cachedPrefabsGroups.find(type); group != _cachedPrefabsGroups.end()) {
        for (const auto& prefab : group->second) {
            if (prefab) {
                all.push_back(prefab.Get());
            }
        }
    } else if (auto single = _cachedPrefabsSingle.find(type);
               single != _cachedPrefabsSingle.end() && single->second) {
        all.push_back(single->second.Get());
    }
    return all;
}

bool Prefabs::IsValid(std::vector<std::string>& errors) const {
    // The list may already hold errors from other checks, so the result depends on growth alone: 2
    // before and 3 after gives false.
    const std::size_t before = errors.size();
    for (const auto& prefabTemplate : _prefabTemplates) {
        if (RootBehaviour(prefabTemplate) == nullptr) {
            errors.emplace_back("Missing prefab!");
        }
    }
    return errors.size() == before;
}

void Prefabs::Reset() {
    _instance.Reset();
    // Makes the next access load and index the asset again.
    _isInitialized = false;
    _cachedPrefabsSingle.clear();
    _cachedPrefabsGroups.clear();
}

}  // namespace Korvel
