/*
 * Helpers over the engine's scene objects, layers, rays and textures. Copying picks a parent,
 * instantiates inside a construction scope and then sets the active state and name; destroying
 * goes through one shared routine that depends on whether the application is playing. The
 * functions that read a texture's pixels test readability first, and new textures are handed back
 * owned by the caller, or as nullptr when one cannot be made. ToTexture2D builds on Resize, and
 * the layer functions share one valid range, from 0 up to but not including kLayerCount.
 */
#include "korvel/Tools/ExtensionMethods/EngineExtensionMethods.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Platform/Application.h"
#include "engine/Render/Animation.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Scene.h"
#include "korvel/Tools/Random.h"

namespace Korvel::Tools::ExtensionMethods {

namespace {

// Shared by Destroy and DestroyComponent, so objects and components follow the same rules. Outside
// play the delay is ignored; in play a negative or NaN delay fails the comparison and becomes 0.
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

// A size in pixels from a float: truncated, and kept in a range the cast can hold (sizes outside
// what a texture may have are then refused by the texture).
int TruncatedSize(float size) {
    // NaN and the infinities become 0, because converting NaN to int is undefined and clamp cannot
    // repair it.
    if (!std::isfinite(size)) {
        return 0;
    }
    // 63.9 gives 63 and -0.5 gives 0. A huge value such as 1e10 ends one above the maximum, so it
    // is still refused instead of quietly becoming the largest valid size.
    return static_cast<int>(std::clamp(size, -1.0f, static_cast<float>(Engine::Texture::kMaximumSize + 1)));
}

bool CheckReadable(const Engine::Texture& texture, std::string_view operation) {
    if (texture.IsReadable()) {
        return true;
    }
    Engine::Log::Error("{} of texture '{}' needs its pixels, which were released", operation, texture.Name());
    return false;
}

// Depth first: the object itself, then each child's whole subtree. It does not check the layer;
// SetLayerRecursively does that once, so a bad number is not reported again for every object.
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

// Must run while the caller's ConstructionScope is still open, so that the active state is settled
// before the copy wakes.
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
    // Has to be declared before Instantiate and last past FinishCopy. Without it, a copy requested
    // as inactive could wake before it is switched off.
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
    // The range tests come first because shifting by a negative count or by 32 and more is
    // undefined. The unsigned 1u lets bit 31 be tested as well.
    return layer >= 0 && layer < Engine::GameObject::kLayerCount && (layerMask & (1u << layer)) != 0;
}

Engine::AnimationClip* GetAnimation(const Engine::Animation& animation, std::string_view animationName) {
    return animation.GetClip(animationName);
}

// A mask of 5 (binary 101) gives layers 0 and 2; an empty mask gives an empty list.
std::vector<int> HasLayers(uint32_t layerMask) {
    std::vector<int> layers;
    for (int layer = 0; layer < Engine::GameObject::kLayerCount; ++layer) {
        if (HasLayer(layerMask, layer)) {
            layers.push_back(layer);
        }
    }
    return layers;
}

std::int32_t GetRandom(glm::ivec2 range) {
    return Random::Range(range.x, range.y);
}

glm::vec3 ToVector3(const Engine::Ray& ray) {
    return ray.Origin;
}

glm::vec2 ToVector2(const Engine::Ray& ray) {
    return {ray.Origin.x, ray.Origin.y};
}

std::unique_ptr<Engine::Texture> ToTexture2D(const Engine::Sprite* sprite, std::optional<glm::vec2> size) {
    if (sprite == nullptr) {
        return nullptr;
    }
    const Engine::Texture* texture = sprite->GetTexture();
    if (texture == nullptr) {
        Engine::Log::Error("ToTexture2D of sprite '{}': its texture is gone", sprite->Name());
        return nullptr;
    }
    if (!CheckReadable(*texture, "ToTexture2D")) {
        return nullptr;
    }
    // The sprite may cover only part of a larger texture, so only this rectangle is read.
    // Fractions are dropped from position and size alike: x = 10.7 starts at pixel 10.
    const Engine::Rect& rect = sprite->TextureRect();
    const int x = static_cast<int>(rect.X);
    const int y = static_cast<int>(rect.Y);
    const int width = static_cast<int>(rect.Width);
    const int height = static_cast<int>(rect.Height);
    std::unique_ptr<Engine::Texture> copy = Engine::Texture::Create(width, height);
    if (copy == nullptr) {
        return nullptr;
    }
    copy->SetPixels(0, 0, width, height, texture->GetPixels(x, y, width, height));
    if (!size) {
        return copy;
    }
    // Resizes the intermediate copy, not the sprite's texture, so the filter mode that Resize
    // changes stays untouched on the shared original. The intermediate texture is freed on return.
    return Resize(*copy, TruncatedSize(size->x), TruncatedSize(size->y));
}

std::unique_ptr<Engine::Texture> Resize(Engine::Texture& source, int width, int height) {
    if (!CheckReadable(source, "Resize")) {
        return nullptr;
    }
    // Created before the buffer is reserved, so a size the texture refuses leaves here. A negative
    // width would otherwise turn into an enormous number in the cast to size_t below.
    std::unique_ptr<Engine::Texture> result = Engine::Texture::Create(width, height);
    if (result == nullptr) {
        return nullptr;
    }
    source.SetFilterMode(Engine::Texture::FilterMode::Bilinear);
    std::vector<Engine::Color> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows are the outer loop, which fills the buffer in the row-by-row order that SetPixels takes
    // for the whole rectangle.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The half pixel moves the sample from a pixel's edge to its centre: for a width of 4,
            // u runs 0.125, 0.375, 0.625, 0.875.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            pixels.push_back(source.GetPixelBilinear(u, v));
        }
    }
    result->SetPixels(0, 0, width, height, pixels);
    return result;
}

std::unique_ptr<Engine::Texture> CopyAndRotate(const Engine::Texture& texture) {
    if (!CheckReadable(texture, "CopyAndRotate")) {
        return nullptr;
    }
    const int width = texture.Width();
    const int height = texture.Height();
    const std::span<const Engine::Color32> source = texture.Pixels32();
    // The result is height wide and width high; rows are stored bottom first.
    std::vector<Engine::Color32> rotated(source.size());
    // The turn is clockwise. With a source 3 wide and 2 high, the result is 2 wide and 3 high: its
    // pixel (0, 0) comes from source (2, 0), index 2, and its pixel (1, 0) from source (2, 1),
    // index 5. The outer loop runs to the source's width because that is the result's height.
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < height; ++x) {
            const int sourceX = width - 1 - y;
            const int sourceY = x;
            rotated[static_cast<std::size_t>(y) * static_cast<std::size_t>(height) +
                    static_cast<std::size_t>(x)] =
                source[static_cast<std::size_t>(sourceY) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(sourceX)];
        }
    }
    // The dimensions are passed swapped to match how the buffer was filled; in the source's order
    // the rows would break at the wrong places.
    return Engine::Texture::Create(height, width, std::move(rotated));
}

// Takes only the size from the given texture; its pixels have no influence on the result.
std::unique_ptr<Engine::Texture> CopyAndColorize(const Engine::Texture& texture, Engine::Color color) {
    return Engine::Texture::Create(texture.Width(), texture.Height(), color);
}

}  // namespace Korvel::Tools::ExtensionMethods
