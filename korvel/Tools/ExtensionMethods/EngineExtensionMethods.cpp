#include "korvel/Tools/ExtensionMethods/EngineExtensionMethods.h"

#include <string>

#include "engine/Platform/Application.h"
#include "engine/Scene/Scene.h"

namespace Korvel::Tools::ExtensionMethods {

namespace {

template <class T>
void DestroyByTheRules(T* target, float delay) {
    if (target == nullptr) {
        Engine::Log::Error("Can't destroy null obj");
        return;
    }
    if (!Engine::Application::IsPlaying()) {
        Engine::Scene::DestroyImmediate(target);
    } else {
        Engine::Scene::Destroy(target, delay > 0.0f ? delay : 0.0f);
    }
}

void SetLayerBelow(Engine::Transform& transform, int layer) {
    transform.GetGameObject().SetLayer(layer);
    for (int i = 0; i < transform.ChildCount(); ++i) {
        SetLayerBelow(transform.GetChild(i), layer);
    }
}

}  // namespace

namespace Detail {

void LogNullPrefab() {
    Engine::Log::Error("Null prefab");
}

Engine::Transform* CopyParent(const Engine::GameObject& source, Engine::Transform* parent) {
    if (parent != nullptr) {
        return parent;
    }
    // A template lives outside the scene: its copies go to the scene root, never into the template.
    return source.IsAsset() ? nullptr : source.GetTransform().Parent();
}

void FinishCopy(Engine::GameObject& copy, std::string_view name, bool activate) {
    copy.SetActive(activate);
    if (!name.empty()) {
        copy.SetName(std::string(name));
    }
}

}  // namespace Detail

Engine::GameObject* Copy(const Engine::GameObject* source, Engine::Transform* parent, std::string_view name,
                         bool activate) {
    if (source == nullptr) {
        Detail::LogNullPrefab();
        return nullptr;
    }
    const Engine::ConstructionScope scope;
    Engine::GameObject* copy = Engine::Instantiate(*source, Detail::CopyParent(*source, parent));
    Detail::FinishCopy(*copy, name, activate);
    return copy;
}

void Activate(Engine::GameObject& go) {
    go.SetActive(true);
}

void Deactivate(Engine::GameObject& go) {
    go.SetActive(false);
}

void Destroy(Engine::GameObject* go, float delay) {
    DestroyByTheRules(go, delay);
}

void DestroyComponent(Engine::Component* component, float delay) {
    DestroyByTheRules(component, delay);
}

std::vector<Engine::GameObject*> GetChilds(const Engine::GameObject& go) {
    const Engine::Transform& transform = go.GetTransform();
    std::vector<Engine::GameObject*> children;
    children.reserve(static_cast<size_t>(transform.ChildCount()));
    for (int i = 0; i < transform.ChildCount(); ++i) {
        children.push_back(&transform.GetChild(i).GetGameObject());
    }
    return children;
}

void SetLayerRecursively(Engine::Transform& transform, int layer) {
    if (layer < 0 || layer >= Engine::GameObject::kLayerCount) {
        transform.GetGameObject().SetLayer(layer);  // refused with one error line; the tree stays as it is
        return;
    }
    SetLayerBelow(transform, layer);
}

void SetLayerRecursively(Engine::GameObject& go, int layer) {
    SetLayerRecursively(go.GetTransform(), layer);
}

bool HasLayer(uint32_t layerMask, int layer) {
    return layer >= 0 && layer < Engine::GameObject::kLayerCount && (layerMask & (1u << layer)) != 0;
}

std::vector<int> HasLayers(uint32_t layerMask) {
    std::vector<int> layers;
    for (int layer = 0; layer < Engine::GameObject::kLayerCount; ++layer) {
        if (HasLayer(layerMask, layer)) {
            layers.push_back(layer);
        }
    }
    return layers;
}

}  // namespace Korvel::Tools::ExtensionMethods
