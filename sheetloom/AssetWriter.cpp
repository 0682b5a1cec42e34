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

// The asset's fields, "$type" first, into the writer, whose result is then read in place: an asset
// can be as large as the game reads, and a copy of its tree would double the import's memory.
void WriteFields(Engine::Asset& asset, Engine::JsonWriter& writer) {
    writer.BeginObject(nullptr);
    std::string type(asset.TypeName());
    writer.VisitString("$type", type);
    asset.Fields(writer);
    writer.EndObject();
}

}  // namespace

std::string AssetWriter::Text(Engine::Asset& asset) {
    Engine::JsonWriter writer;
    WriteFields(asset, writer);
    return Layout(writer.Result());
}

AssetWriter::Result AssetWriter::Write(Engine::Asset& asset, const AssetsFolder& folder,
                                       const std::string& relative, std::string& error) {
    Engine::JsonWriter writer;
    WriteFields(asset, writer);
    const Json& fresh = writer.Result();
    Json existing;
    std::string ignored;
    if (Engine::JsonText::ParseFile((folder.Path() / relative).string(), existing, ignored) &&
        existing == fresh) {
        return Result::Unchanged;
    }
    // The game reads no larger asset; the nesting is the asset type's own, which the game reads.
    const std::string text = Layout(fresh);
    if (text.size() > Engine::JsonText::kMaximumSize) {
        error = fmt::format("{} is not written: it would be {} bytes, and the game reads no asset over {} MB",
                            relative, text.size(), Engine::JsonText::kMaximumSize >> 20);
        return Result::Failed;
    }
    return folder.Replace(relative, text, error) ? Result::Written : Result::Failed;
}

}  // namespace Sheetloom
