/*
 * Turns an asset into JSON text and touches the disk only when the values differ. AssetJson
 * collects the fields through a JsonWriter, Layout renders them with the help of Inline for nested
 * parts, and Write compares the parsed old file with the fresh JSON before it replaces anything.
 */
#include "sheetloom/AssetWriter.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Resources/Asset.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonWriter.h"

namespace Sheetloom {
namespace {

using Json = nlohmann::ordered_json;

// One line: {"key": value, ...} and [a, b], with a blank after each colon and comma.
std::string Inline(const Json& value) {
    if (value.is_object()) {
        std::string text = "{";
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Keys go through dump() as well, so quotes and backslashes in them come out escaped.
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
        // Only a filled list is spread over lines; an empty one goes through Inline and stays on
        // its member's line as [].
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
    // The ordered JSON type keeps insertion order, so setting this member before the copy loop
    // puts it at the top.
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

AssetWriter::Result AssetWriter::Write(Engine::Asset& asset, const std::filesystem::path& file,
                                       std::string& error) {
    const Json fresh = AssetJson(asset);
    Json existing;
    std::string ignored;
    // When ParseFile returns false, its message is dropped and the file is written anew. Members
    // are compared in order, so a file with reordered fields counts as changed.
    if (Engine::JsonText::ParseFile(file.string(), existing, ignored) && existing == fresh) {
        return Result::Unchanged;
    }

    // Staying in the target's folder matters because rename cannot move a file between file
    // systems.
    const std::filesystem::path temporary = file.parent_path() / ("." + file.filename().string() + ".new");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Layout(fresh);
        // Flushing pushes the buffered bytes out now, so the check below also sees a late failure
        // such as a full disk.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            std::error_code ignore;
            std::filesystem::remove(temporary, ignore);
            return Result::Failed;
        }
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, file, renameError);
    if (renameError) {
        error = "cannot replace " + file.string() + ": " + renameError.message();
        std::error_code ignore;
        std::filesystem::remove(temporary, ignore);
        return Result::Failed;
    }
    return Result::Written;
}

}  // namespace Sheetloom
