#pragma once

#include <string>

namespace Engine {
class Asset;
}

namespace Sheetloom {

class AssetsFolder;

// Writes a settings asset back to its JSON file, laid out by AssetLayout.
class AssetWriter {
  public:
    enum class Result { Unchanged, Written, Failed };

    // Writes the asset to `relative` in the assets folder. Leaves a file that already holds the same
    // values as it is (whatever its layout); otherwise replaces it whole (AssetsFolder::Replace).
    // An asset larger than the game reads is not written. `error` says why it failed.
    static Result Write(Engine::Asset& asset, const AssetsFolder& folder, const std::string& relative,
                        std::string& error);
};

}  // namespace Sheetloom
