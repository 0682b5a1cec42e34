#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/Resources/Asset.h"

namespace Engine {

class GameObject;

// The store of the game's assets, read from the assets folder (Application::AssetsPath) by path
// without extension: "GameBalance" is assets/GameBalance.json, "Maps/loc-1" a template, "Sprites/On" a
// picture. A JSON asset names its type in "$type"; a settings asset may leave it out, since it is
// loaded by its own type. Loaded assets are kept for the run. A missing or broken file logs one error
// naming the file and what is wrong, and the load returns nothing; it is tried again on the next
// load (the error is logged once per file).
class Resources {
  public:
    template <class T>
    static T* Load(std::string_view path);

    // The root of a template: a hierarchy outside the scene, to be copied with Instantiate.
    static GameObject* LoadTemplate(std::string_view path);

    // Loads an asset that must be of type `wanted` (or derive from it); sets `error` on failure.
    static Object* LoadAsset(const std::string& path, const std::type_info& wanted, std::string& error);

    // Makes an asset type loadable by the name files give it in "$type".
    template <class T>
    static void RegisterAssetType(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        AssetFactories().insert_or_assign(std::move(name),
                                          Factory{[] { return std::unique_ptr<Asset>(new T()); }, typeid(T)});
    }

    // Loads assets of a file kind that is not JSON (pictures, sounds); registered by the platform layer.
    using FileLoader = std::function<std::unique_ptr<Asset>(const std::string& filePath, std::string& error)>;
    static void RegisterFileLoader(std::string extension, FileLoader loader);

    // Visits every asset loaded so far, by path (what loading prepares ahead of its first use).
    static void ForEachLoaded(const std::function<void(const Asset&)>& visit);

    // Forgets every loaded asset (tests; objects that still point at them must be gone first).
    static void UnloadAll();

  private:
    struct Factory {
        std::function<std::unique_ptr<Asset>()> Create;
        std::type_index Type;
    };
    static std::map<std::string, Factory, std::less<>>& AssetFactories();
    static Object* LoadJsonAsset(const std::string& path, const std::string& file,
                                 const std::type_info& wanted, std::string& error);
    static void ReportOnce(const std::string& path, const std::string& error);
    // The asset already loaded at `path`, or nullptr; looks without building a string, so that
    // views swapping materials during play do not allocate.
    static Object* FindLoaded(std::string_view path);
};

template <class T>
T* Resources::Load(std::string_view path) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return LoadTemplate(path);
    } else {
        Object* asset = FindLoaded(path);
        if (asset == nullptr) {
            std::string error;
            asset = LoadAsset(std::string(path), typeid(T), error);
            if (asset == nullptr) {
                ReportOnce(std::string(path), error);
                return nullptr;
            }
        }
        T* typed = dynamic_cast<T*>(asset);
        if (typed == nullptr) {
            ReportOnce(std::string(path), "holds an asset of another type than the one asked for");
        }
        return typed;
    }
}

}  // namespace Engine
