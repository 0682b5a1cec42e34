/*
 * Loads assets by path and keeps them. LoadAsset answers from the loaded map, then looks for a
 * JSON file, then asks the registered file loaders; a success is named and stored in the map,
 * which owns the asset while callers get plain pointers. A failure stores nothing and comes back
 * through `error`, so a later load tries the files again.
 */
#include "engine/Resources/Resources.h"

#include <fmt/core.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Template.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/TemplateBuilder.h"

namespace Engine {
namespace {

// std::less<> lets FindLoaded search with a string_view without building a string.
std::map<std::string, std::unique_ptr<Asset>, std::less<>> g_loaded;
std::map<std::string, Resources::FileLoader, std::less<>> g_fileLoaders;
std::set<std::string, std::less<>> g_reported;
std::set<std::string, std::less<>> g_loading;  // paths whose load is under way, to catch cycles

// Asset paths are names inside the assets folder; anything that could leave it is refused.
bool IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos) {
        return false;
    }
    // Parts are compared whole: "Maps/../On" is refused, while "loc..1" passes.
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

std::map<std::string, Resources::Factory, std::less<>>& Resources::AssetFactories() {
    // A function-local static is built on the first call, so types may be registered even during
    // static initialisation.
    static std::map<std::string, Factory, std::less<>> factories;
    return factories;
}

void Resources::RegisterFileLoader(std::string extension, FileLoader loader) {
    // The extension is given without its dot, which LoadAsset adds. A second loader for the same
    // extension replaces the first.
    g_fileLoaders[std::move(extension)] = std::move(loader);
}

void Resources::ForEachLoaded(const std::function<void(const Asset&)>& visit) {
    // The visitor must not call UnloadAll, which would destroy the entry being visited.
    for (const auto& [path, asset] : g_loaded) {
        visit(*asset);
    }
}

void Resources::UnloadAll() {
    g_loaded.clear();
    // Errors already reported may then be logged again. Registered types and file loaders stay.
    g_reported.clear();
}

void Resources::ReportOnce(const std::string& path, const std::string& error) {
    // The key is the path alone, so a different error for the same path is not logged either until
    // UnloadAll.
    if (g_reported.insert(path).second) {
        Log::Error("Asset '{}': {}", path, error);
    }
}

Object* Resources::FindLoaded(std::string_view path) {
    auto it = g_loaded.find(path);
    return it != g_loaded.end() ? it->second.get() : nullptr;
}

// `wanted` matters only for a JSON file without "$type", where it picks the type to create; Load
// tests the type of the result with its cast.
Object* Resources::LoadAsset(const std::string& path, const std::type_info& wanted, std::string& error) {
    if (auto it = g_loaded.find(path); it != g_loaded.end()) {
        return it->second.get();
    }
    if (!IsSafeAssetPath(path)) {
        error = "not a path inside the assets folder";
        return nullptr;
    }
    const std::filesystem::path base = std::filesystem::path(Application::AssetsPath()) / path;
    // Passing an error code picks the overload that does not throw; a file that cannot be examined
    // counts as absent.
    std::error_code ignored;
    // Appended as text, so a dot in the name survives: "loc.1" becomes "loc.1.json", where
    // replace_extension would give "loc.json".
    const std::string jsonFile = base.string() + ".json";
    if (std::filesystem::is_regular_file(jsonFile, ignored)) {
        // An asset that refers to itself, directly or through others, would load forever.
        if (!g_loading.insert(path).second) {
            error = fmt::format("{} refers to itself (directly or through the assets it names)", jsonFile);
            return nullptr;
        }
        Object* loaded = LoadJsonAsset(path, jsonFile, wanted, error);
        // Removed after a failure too; otherwise the next try would be taken for a cycle.
        g_loading.erase(path);
        return loaded;
    }
    // Extensions are tried in alphabetical order, and the first file that exists decides: if its
    // loader fails, the others are not tried.
    for (const auto& [extension, loader] : g_fileLoaders) {
        const std::string file = base.string() + "." + extension;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            continue;
        }
        std::unique_ptr<Asset> asset = loader(file, error);
        if (asset == nullptr) {
            error = fmt::format("{}: {}", file, error);
            return nullptr;
        }
        asset->_path = path;
        asset->SetName(std::filesystem::path(path).filename().string());
        return (g_loaded[path] = std::move(asset)).get();
    }
    // Named in full: callers that report a failed reference name only the field or key.
    error = fmt::format("no such asset in {} (no file {}.*)", Application::AssetsPath(), path);
    return nullptr;
}

Object* Resources::LoadJsonAsset(const std::string& path, const std::string& file,
                                 const std::type_info& wanted, std::string& error) {
    nlohmann::ordered_json json;
    if (!JsonText::ParseFile(file, json, error)) {
        error = fmt::format("{} is {}", file, error);
        return nullptr;
    }
    if (!json.is_object()) {
        error = fmt::format("{} must hold a JSON object, found {}", file, json.type_name());
        return nullptr;
    }
    std::string typeName;
    if (auto type = json.find("$type"); type != json.end()) {
        if (!type->is_string()) {
            error = fmt::format("{}: \"$type\" must be a type name", file);
            return nullptr;
        }
        typeName = type->get<std::string>();
    }

    std::unique_ptr<Asset> asset;
    // A file without "$type" is read as a template only when a Template was asked for.
    if (typeName == "Template" || (typeName.empty() && wanted == typeid(Template))) {
        asset = TemplateBuilder::Build(json, file, error);
        if (asset == nullptr) {
            error = fmt::format("{}: {}", file, error);
            return nullptr;
        }
    } else {
        const Factory* factory = nullptr;
        if (!typeName.empty()) {
            auto it = AssetFactories().find(typeName);
            if (it == AssetFactories().end()) {
                error = fmt::format("{}: unknown asset type '{}'", file, typeName);
                return nullptr;
            }
            factory = &it->second;
        } else {
            // The map is keyed by name, so finding a type takes a walk. The match is exact: asking
            // for a base class does not find a registered class derived from it.
            for (const auto& [name, candidate] : AssetFactories()) {
                if (candidate.Type == std::type_index(wanted)) {
                    factory = &candidate;
                    break;
                }
            }
            if (factory == nullptr) {
                error = fmt::format(
                    "{} names no \"$type\", and the wanted type is not a registered asset type", file);
                return nullptr;
            }
        }
        asset = factory->Create();
        // Named before reading, so that an asset checking its fields can say which file is wrong.
        asset->_path = path;
        JsonReader reader(json, file);
        reader(nullptr, *asset);
    }
    // The template branch has not set the path yet. The name is the last part of it: "Maps/loc-1"
    // gives "loc-1".
    asset->_path = path;
    asset->SetName(std::filesystem::path(path).filename().string());
    // Stored only once complete, so a reference back to this path during reading misses the map
    // and meets the cycle check in LoadAsset.
    return (g_loaded[path] = std::move(asset)).get();
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    Template* asset = Load<Template>(path);
    // The template keeps ownership of the root, so the pointer is good until UnloadAll.
    return asset != nullptr ? asset->Root() : nullptr;
}

}  // namespace Engine
