#include "platform/sdl/SdlImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/core.h>

#include <filesystem>
#include <vector>

#include "engine/Render/Texture.h"
#include "engine/Resources/Resources.h"

namespace Platform {
namespace {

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
    const Surface decoded(IMG_Load(file.c_str()));
    if (decoded == nullptr) {
        error = fmt::format("not a readable picture ({})", IMG_GetError());
        return nullptr;
    }
    if (decoded->w < 1 || decoded->h < 1 || decoded->w > Engine::Texture::kMaximumSize ||
        decoded->h > Engine::Texture::kMaximumSize) {
        error = fmt::format("the picture is {} x {} pixels; the game takes 1 to {} on each side", decoded->w,
                            decoded->h, Engine::Texture::kMaximumSize);
        return nullptr;
    }
    // RGBA32 is the byte order R, G, B, A in memory whatever the machine's endianness: Color32's.
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba == nullptr) {
        error = fmt::format("the picture's pixels cannot be converted ({})", SDL_GetError());
        return nullptr;
    }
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
        const std::uint8_t* source = bytes + static_cast<std::ptrdiff_t>(row) * rgba->pitch;
        Engine::Color32* target = pixels.data() + static_cast<std::size_t>(height - 1 - row) * width;
        for (int x = 0; x < width; ++x) {
            target[x] = {source[4 * x], source[4 * x + 1], source[4 * x + 2], source[4 * x + 3]};
        }
    }
    SDL_UnlockSurface(rgba.get());

    std::unique_ptr<Engine::Texture> texture = Engine::Texture::Create(width, height, std::move(pixels));
    if (texture == nullptr) {
        error = "the picture's pixels do not make a texture";
        return nullptr;
    }
    const std::string name = std::filesystem::path(file).stem().string();
    texture->SetName(name);
    std::unique_ptr<Engine::Sprite> sprite = Engine::Sprite::Create(std::move(texture));
    if (sprite != nullptr) {
        sprite->SetName(name);
    }
    return sprite;
}

}  // namespace Platform
