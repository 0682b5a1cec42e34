#include "sheetloom/AssetWriter.h"

#include <fmt/core.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Serialization/JsonText.h"
#include "sheetloom/AssetLayout.h"
#include "sheetloom/AssetsFolder.h"

namespace Sheetloom {
namespace {

// Whether the file holds the values of `text` already: the same bytes, or, in another layout, the
// same JSON.
bool HoldsTheSameValues(const std::filesystem::path& file, const std::string& text) {
    {
        std::ifstream in(file, std::ios::binary);
        if (in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == text) {
            return true;
        }
    }
    nlohmann::ordered_json existing;
    nlohmann::ordered_json fresh;
    std::string ignored;
    return Engine::JsonText::ParseFile(file.string(), existing, ignored) &&
           Engine::JsonText::Parse(text, fresh, ignored) && existing == fresh;
}

}  // namespace

AssetWriter::Result AssetWriter::Write(Engine::Asset& asset, const AssetsFolder& folder,
                                       const std::string& relative, std::string& error) {
    const std::string text = AssetLayout::Of(asset);
    const std::filesystem::path file = folder.Path() / relative;
    // The game reads no larger asset; the nesting is the asset type's own, which the game reads.
    if (text.size() > Engine::JsonText::kMaximumSize) {
        error = fmt::format("{} is not written: it would be {} bytes, and the game reads no asset over {} MB",
                            relative, text.size(), Engine::JsonText::kMaximumSize >> 20);
        return Result::Failed;
    }
    if (HoldsTheSameValues(file, text)) {
        return Result::Unchanged;
    }
    return folder.Replace(relative, text, error) ? Result::Written : Result::Failed;
}

}  // namespace Sheetloom
