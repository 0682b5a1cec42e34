// The desktop's half of the renderer picture test: paints every fixed scene with SDL's software
// renderer and writes each picture as NAME.png into the folder given.
#include <SDL.h>
#include <fmt/core.h>

// The PNG writer's code is compiled here, its one user.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/sdl/SdlRenderer.h"
#include "tests/web/pictures/PictureScenes.h"

// Exits with 2 on wrong usage, 1 when something fails on the way, and 0 once every scene has its
// file.
int main(int argc, char** argv) {
    if (argc != 2) {
        fmt::print(stderr, "usage: {} OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that already exists is no error, so a repeated run writes over its earlier
    // pictures.
    if (error) {
        fmt::print(stderr, "{} cannot be made: {}\n", folder.string(), error.message());
        return 1;
    }
    // Declared before the renderer that paints into it, so it is freed after that one goes.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
        SDL_CreateRGBSurfaceWithFormat(0, PictureTest::kPictureWidth, PictureTest::kPictureHeight, 32,
                                       SDL_PIXELFORMAT_ARGB8888),
        &SDL_FreeSurface);
    // A surface that could not be made skips this call, so one check reports either failure.
    SDL_Renderer* software = picture != nullptr ? SDL_CreateSoftwareRenderer(picture.get()) : nullptr;
    if (software == nullptr) {
        fmt::print(stderr, "SDL's software renderer cannot start: {}\n", SDL_GetError());
        return 1;
    }
    Platform::SdlRenderer renderer(software, picture.get());
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(picture->w) * picture->h * 4);
    for (const PictureTest::PictureScene& scene : PictureTest::MakePictureScenes()) {
        renderer.Draw(scene.List);
        // SDL may hold drawing commands back in a queue; they must reach the surface before its
        // pixels are read directly.
        SDL_RenderFlush(software);
        for (int y = 0; y < picture->h; ++y) {
            // Rows are stepped by pitch, in bytes, as SDL may pad them beyond width * 4.
            const auto* row = static_cast<const std::uint8_t*>(picture->pixels) +
                              static_cast<std::ptrdiff_t>(y) * picture->pitch;
            for (int x = 0; x < picture->w; ++x) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof(pixel));
                // The target is packed without padding: x = 5, y = 2 at width 128 gives (2 * 128 +
                // 5) * 4 = byte 1044.
                std::uint8_t* to = &rgba[(static_cast<std::size_t>(y) * picture->w + x) * 4];
                SDL_GetRGB(pixel, picture->format, &to[0], &to[1], &to[2]);
                // The surface's own alpha is dropped, so the PNG is opaque throughout.
                to[3] = 255;
            }
        }
        const std::string file = (folder / (scene.Name + ".png")).string();
        if (stbi_write_png(file.c_str(), picture->w, picture->h, 4, rgba.data(), picture->w * 4) == 0) {
            fmt::print(stderr, "{} cannot be written\n", file);
            return 1;
        }
    }
    return 0;
}
