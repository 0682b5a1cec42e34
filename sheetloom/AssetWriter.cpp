#include "sheetloom/AssetWriter.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "engine/Resources/Asset.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonWriter.h"
#include "sheetloom/AssetsFolder.h"

namespace Sheetloom {
namespace {

using Json = nlohmann::ordered_json;

// One line: {"key": value, ...} and [a, b], with a blank after each colon and comma.
std::string Inline(const Json& value) {
    if (value.is_object()) {
        std::string text = "{";
        for (auto it = value.begin(); it != value.end(); ++it) {
            text += (it == value.begin() ? "" : ", ") + Json(it.key()).dump() + ": " + Inline(*it);
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            text += (i == 0 ? "" : ", ") + Inline(value[i]);
        }
        return text + "]";
    }
    return value.dump();
}

std::string Layout(const Json& root) {
    std::string text = "{\n";
    for (auto it = root.begin(); it != root.end(); ++it) {
        text += "  " + Json(it.key()).dump() + ": ";
        const Json& value = *it;
        if (value.is_array() && !value.empty()) {
            text += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i) {
                text += "    " + Inline(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
            }
            text += "  ]";
        } else {
            text += Inline(value);
        }
        text += std::next(it) != root.end() ? ",\n" : "\n";
    }
    return text + "}\n";
}

Json AssetJson(Engine::Asset& asset) {
    Engine::JsonWriter writer;
    writer.BeginObject(nullptr);
    asset.Fields(writer);
    writer.EndObject();
    Json root = Json::object();
    root["$type"] = std::string(asset.TypeName());
    if (writer.Result().is_object()) {
        for (auto it = writer.Result().begin(); it != writer.Result().end(); ++it) {
            root[it.key()] = *it;
        }
    }
    return root;
}

}  // namespace

std::string AssetWriter::Text(Engine::Asset& asset) {
    return Layout(AssetJson(asset));
}

AssetWriter::Result AssetWriter::Write(Engine::Asset& asset, const AssetsFolder& folder,
                                       const std::string& relative, std::string& error) {
    const Json fresh = AssetJson(asset);
    Json existing;
    std::string ignored;
    if (Engine::JsonText::ParseFile((folder.Path() / relative).string(), existing, ignored) &&
        existing == fresh) {
        return Result::Unchanged;
    }
    // The game reads an asset with the same limits: one it would refuse is not written.
    const std::string text = Layout(fresh);
    Json check;
    if (std::string why; !Engine::JsonText::Parse(text, check, why)) {
        error = fmt::format("{} is not written: the game would refuse it, as it is {}", relative, why);
        return Result::Failed;
    }
    return folder.Replace(relative, text, error) ? Result::Written : Result::Failed;
}

}  // namespace Sheetloom
