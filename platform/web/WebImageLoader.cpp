/*
 * Registers a loader for "png" files that turns a picture into a sprite. Load reads the header
 * first, refuses a size outside the limits, and only then has stb_image decode the whole file. The
 * decoded rows are turned upside down into a texture, from which the header object builds the
 * sprite. Each check that fails fills `error` and returns null.
 */
#include "platform/web/WebImageLoader.h"

#include <fmt/core.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Render/PngHeader.h"
#include "engine/Render/Texture.h"
#include "engine/Resources/Resources.h"

namespace Platform {
namespace {

// stb_image allocates the decoded buffer, so it has to go back through stbi_image_free; the smart
// pointer does that on each way out of Load.
struct PixelsDeleter {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};
using DecodedPixels = std::unique_ptr<stbi_uc, PixelsDeleter>;

}  // namespace

void WebImageLoader::Register() {
    Engine::Resources::RegisterFileLoader("png", [](const std::string& file, std::string& error) {
        return std::unique_ptr<Engine::Asset>(Load(file, error));
    });
}

std::unique_ptr<Engine::Sprite> WebImageLoader::Load(const std::string& file, std::string& error) {
    const std::optional<Engine::PngHeader> png = Engine::PngHeader::Read(file);
    if (!png) {
        error = "not a PNG picture (the file does not start as one)";
        return nullptr;
    }
    constexpr auto kMaximum = static_cast<std::uint32_t>(Engine::Texture::kMaximumSize);
    // Checked before decoding, so an oversized picture costs no pixel memory.
    if (png->Width < 1 || png->Height < 1 || png->Width > kMaximum || png->Height > kMaximum) {
        error = fmt::format("the picture is {} x {} pixels; the game takes 1 to {} on each side", png->Width,
                            png->Height, kMaximum);
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Four channels whatever the file holds (grey, a palette, 16 bits): R, G, B, A bytes, Color32's.
    const DecodedPixels decoded(stbi_load(file.c_str(), &width, &height, &channels, 4));
    if (decoded == nullptr) {
        error = fmt::format("not a readable picture ({})", stbi_failure_reason());
        return nullptr;
    }
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Files store the top row first; textures keep the bottom row first.
    for (int row = 0; row < height; ++row) {
        // In a picture of 3 rows, file row 0 lands in texture row 2, row 1 stays and row 2 lands
        // in row 0.
        const stbi_uc* source = decoded.get() + static_cast<std::ptrdiff_t>(row) * width * 4;
        Engine::Color32* target = pixels.data() + static_cast<std::size_t>(height - 1 - row) * width;
        for (int x = 0; x < width; ++x, source += 4) {
            target[x] = {source[0], source[1], source[2], source[3]};
        }
    }

    return png->MakeSprite(file, Engine::Texture::Create(width, height, std::move(pixels)), error);
}

}  // namespace Platform
