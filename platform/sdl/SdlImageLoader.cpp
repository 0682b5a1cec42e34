/*
 * Turns a PNG file into a sprite, going from the cheapest check to the dearest step. The header
 * alone gives the size, which has to pass the limits on each side, on the area and on the pixels
 * of all pictures together before SDL_image decodes the file. The decoded surface is then
 * converted to one fixed byte layout and copied, flipped, into the vector that becomes the
 * texture. Each refusal on the way sets `error` and returns nullptr.
 */
#include "platform/sdl/SdlImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/core.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Render/PngHeader.h"
#include "engine/Render/Texture.h"
#include "engine/Resources/Resources.h"

namespace Platform {
namespace {

// Frees the surface on every way out of Load, the early returns included; unique_ptr does not call
// it for null.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

void SdlImageLoader::Register() {
    // Decoding PNG needs no video subsystem; initialising the codec once keeps later loads quick.
    static const bool initialised = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)initialised;
    Engine::Resources::RegisterFileLoader("png", [](const std::string& file, std::string& error) {
        return std::unique_ptr<Engine::Asset>(Load(file, error));
    });
}

std::unique_ptr<Engine::Sprite> SdlImageLoader::Load(const std::string& file, std::string& error) {
    const std::optional<Engine::PngHeader> png = Engine::PngHeader::Read(file);
    if (!png) {
        error = "not a PNG picture (the file does not start as one)";
        return nullptr;
    }
    // A small file may decode to a huge picture: its size is checked before any memory is taken.
    constexpr auto kMaximum = static_cast<std::uint32_t>(Engine::Texture::kMaximumSize);
    if (png->Width < 1 || png->Height < 1 || png->Width > kMaximum || png->Height > kMaximum) {
        error = fmt::format("the picture is {} x {} pixels; the game takes 1 to {} on each side", png->Width,
                            png->Height, kMaximum);
        return nullptr;
    }
    // Widened before the multiplication, so the product is worked out in 64 bits. Sides within
    // their limit can still fail here: 4096 x 1024 is exactly 2048 x 2048 = 4194304 pixels and
    // passes, one more row does not.
    const std::int64_t area = std::int64_t{png->Width} * png->Height;
    if (area > Engine::Texture::kMaximumPixels) {
        error =
            fmt::format("the picture is {} x {} pixels, {} in all; the game takes at most {} (2048 x 2048)",
                        png->Width, png->Height, area, Engine::Texture::kMaximumPixels);
        return nullptr;
    }
    // Filling the budget exactly is allowed; only going past it is refused.
    if (Engine::Texture::PixelsAlive() + area > kPixelBudget) {
        error = fmt::format(
            "the picture's {} pixels would take the pictures in memory past the {} pixels they may have "
            "together ({} are in use)",
            area, kPixelBudget, Engine::Texture::PixelsAlive());
        return nullptr;
    }
    const Surface decoded(IMG_Load(file.c_str()));
    if (decoded == nullptr) {
        error = fmt::format("not a readable picture ({})", IMG_GetError());
        return nullptr;
    }
    // RGBA32 is the byte order R, G, B, A in memory whatever the machine's endianness: Color32's.
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba == nullptr) {
        error = fmt::format("the picture's pixels cannot be converted ({})", SDL_GetError());
        return nullptr;
    }
    // The copy is sized by the decoded surface, not by the header, so the loops below stay inside
    // its rows.
    const int width = rgba->w;
    const int height = rgba->h;
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (SDL_LockSurface(rgba.get()) != 0) {
        error = fmt::format("the picture's pixels cannot be read ({})", SDL_GetError());
        return nullptr;
    }
    // Files store the top row first; textures keep the bottom row first.
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < height; ++row) {
        // Rows are `pitch` bytes apart, which may be more than width * 4 because of padding.
        const std::uint8_t* source = bytes + static_cast<std::ptrdiff_t>(row) * rgba->pitch;
        // With a height of 3, source row 0 lands in row 2 and row 2 in row 0.
        Engine::Color32* target = pixels.data() + static_cast<std::size_t>(height - 1 - row) * width;
        for (int x = 0; x < width; ++x, source += 4) {
            target[x] = {source[0], source[1], source[2], source[3]};
        }
    }
    SDL_UnlockSurface(rgba.get());

    return png->MakeSprite(file, Engine::Texture::Create(width, height, std::move(pixels)), error);
}

}  // namespace Platform
