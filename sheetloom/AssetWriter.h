#pragma once

#include <string>

namespace Engine {
class Asset;
}

namespace Sheetloom {

class AssetsFolder;

// Writes a settings asset back to its JSON file, in the layout people read and diff: one member per
// line, and one line per element of a list.
class AssetWriter {
  public:
    enum class Result { Unchanged, Written, Failed };

    // The asset's JSON text: "$type" first, then its fields in declaration order.
    static std::string Text(Engine::Asset& asset);
    // Writes the asset to `relative` in the assets folder. Leaves a file that already holds the same
    // values as it is (whatever its layout); otherwise replaces it whole (AssetsFolder::Replace).
    // An asset larger than the game reads is not written. `error`
    // says why it failed.
    static Result Write(Engine::Asset& asset, const AssetsFolder& folder, const std::string& relative,
                        std::string& error);
};

}  // namespace Sheetloom
