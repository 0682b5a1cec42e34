#pragma once

#include <filesystem>
#include <string>

namespace Engine {
class Asset;
}

namespace Sheetloom {

// Writes a settings asset back to its JSON file, in the layout people read and diff: one member per
// line, and one line per element of a list.
class AssetWriter {
  public:
    enum class Result { Unchanged, Written, Failed };

    // The asset's JSON text: "$type" first, then its fields in declaration order.
    static std::string Text(Engine::Asset& asset);
    // Leaves a file that already holds the same values as it is (whatever its layout). Otherwise
    // writes a temporary file next to it and renames it over the old one, so the file holds either
    // the old asset or the whole new one. `error` says why it failed.
    static Result Write(Engine::Asset& asset, const std::filesystem::path& file, std::string& error);
};

}  // namespace Sheetloom
