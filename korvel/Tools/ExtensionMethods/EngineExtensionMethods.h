#pragma once

#include <concepts>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Log.h"
#include "engine/Core/Ray.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/Instantiate.h"

namespace Engine {
class Animation;
class AnimationClip;
class Sprite;
class Texture;
}  // namespace Engine

namespace Korvel::Tools::ExtensionMethods {

void Activate(Engine::GameObject& go);
void Deactivate(Engine::GameObject& go);

// The same on a component's scene object; each returns the component.
template <std::derived_from<Engine::Component> T>
T& Activate(T& component) {
    component.GetGameObject().SetActive(true);
    return component;
}
template <std::derived_from<Engine::Component> T>
T& Deactivate(T& component) {
    component.GetGameObject().SetActive(false);
    return component;
}
template <std::derived_from<Engine::Component> T>
T& SetActive(T& component, bool active) {
    component.GetGameObject().SetActive(active);
    return component;
}

// Whether the component's scene object is active in the hierarchy.
template <std::derived_from<Engine::Component> T>
bool IsActivate(const T& component) {
    return component.GetGameObject().ActiveInHierarchy();
}

// Moves the behaviour's object under `parent` (nullptr: the scene root); returns the behaviour.
template <std::derived_from<Engine::Component> T>
T& SetParent(T& behaviour, Engine::Transform* parent, bool worldPositionStays = true) {
    behaviour.GetTransform().SetParent(parent, worldPositionStays);
    return behaviour;
}

// Copies `source` with everything below it under `parent` (nullptr: the source's own parent; for a
// template, the scene root), keeping its local placement; sets it active or inactive as `activate`
// says and names it `name` unless that is empty (copies otherwise keep the source's name). The copy
// wakes (Awake, OnEnable) only if it ends up active. An absent source logs "Null prefab" and gives
// nullptr.
Engine::GameObject* Copy(const Engine::GameObject* source, Engine::Transform* parent = nullptr,
                         std::string_view name = {}, bool activate = true);
// The same for a component's object; returns the copy's matching component.
template <std::derived_from<Engine::Component> T>
T* Copy(const T* source, Engine::Transform* parent = nullptr, std::string_view name = {},
        bool activate = true);

// Destroys an object: at once outside play, after `delay` seconds when it is positive, else at the
// end of the frame. Logs and does nothing for an absent object.
void Destroy(Engine::GameObject* go, float delay = 0.0f);
// The same for one component.
void DestroyComponent(Engine::Component* component, float delay = 0.0f);

// Destroys the object's component of type T.
template <std::derived_from<Engine::Component> T>
void Destroy(Engine::GameObject* go, float delay = 0.0f) {
    if (go == nullptr) {
        Engine::Log::Error("Can't destroy null obj");
        return;
    }
    DestroyComponent(go->GetComponent<T>(), delay);
}

// Destroys the component's whole scene object.
template <std::derived_from<Engine::Component> T>
void DestroyGO(T* component, float delay = 0.0f) {
    if (component == nullptr) {
        Engine::Log::Error("Can't destroy null component");
        return;
    }
    Destroy(&component->GetGameObject(), delay);
}

namespace Detail {
void LogNullPrefab();
Engine::Transform* CopyParent(const Engine::GameObject& source, Engine::Transform* parent);
void FinishCopy(Engine::GameObject& copy, std::string_view name, bool activate);
}  // namespace Detail

template <std::derived_from<Engine::Component> T>
T* Copy(const T* source, Engine::Transform* parent, std::string_view name, bool activate) {
    if (source == nullptr) {
        Detail::LogNullPrefab();
        return nullptr;
    }
    const Engine::ConstructionScope scope;  // the copy wakes once, in its final active state
    T* copy = Engine::Instantiate(*source, Detail::CopyParent(source->GetGameObject(), parent));
    if (copy != nullptr) {
        Detail::FinishCopy(copy->GetGameObject(), name, activate);
    }
    return copy;
}

// The direct children's scene objects, in order.
std::vector<Engine::GameObject*> GetChilds(const Engine::GameObject& go);

// Sets the layer of the object and of everything below it, inactive objects included.
void SetLayerRecursively(Engine::Transform& transform, int layer);
void SetLayerRecursively(Engine::GameObject& go, int layer);

// Whether bit `layer` of the mask is set; layers outside 0..31 are never set.
bool HasLayer(uint32_t layerMask, int layer);
// The layers whose bits are set, ascending.
std::vector<int> HasLayers(uint32_t layerMask);

// The animation's first clip with this name, or nullptr.
Engine::AnimationClip* GetAnimation(const Engine::Animation& animation, std::string_view animationName);

// A random number from range.x (included) to range.y (excluded), drawn by Random::Range.
std::int32_t GetRandom(glm::ivec2 range);

// The ray's origin.
glm::vec3 ToVector3(const Engine::Ray& ray);
glm::vec2 ToVector2(const Engine::Ray& ray);

// Texture helpers. Each makes a new texture; the source must be readable (an unreadable one, or a
// size outside what a texture may have, logs one error and gives nullptr).
//
// The pixels of the sprite's rectangle of its texture, as a texture of that size; resized with
// Resize when `size` is given (its components truncated to whole pixels). nullptr for no sprite.
std::unique_ptr<Engine::Texture> ToTexture2D(const Engine::Sprite* sprite,
                                             std::optional<glm::vec2> size = std::nullopt);
// `source` scaled to width × height pixels with bilinear filtering (which it keeps from then on),
// each pixel sampled at its centre.
std::unique_ptr<Engine::Texture> Resize(Engine::Texture& source, int width, int height);
// A quarter turn: width and height swap, and pixel (x, y) of the result is pixel
// (width - 1 - y, x) of the source.
std::unique_ptr<Engine::Texture> CopyAndRotate(const Engine::Texture& texture);
// A texture of the same size filled with `color`.
std::unique_ptr<Engine::Texture> CopyAndColorize(const Engine::Texture& texture, Engine::Color color);

}  // namespace Korvel::Tools::ExtensionMethods
