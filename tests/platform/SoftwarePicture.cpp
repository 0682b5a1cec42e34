/*
 * Gives tests a picture in memory that an SdlRenderer paints into and whose pixels can be read
 * back. The constructor makes the surface, then a software renderer over it, then the wrapper; if
 * either SDL step fails, the test is marked failed and _renderer stays null, which Pixel checks
 * before reading.
 */
#include "tests/platform/SoftwarePicture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace Testing {

SoftwarePicture::SoftwarePicture(int width, int height, std::uint32_t sdlPixelFormat, bool handedItsPicture)
    : _width(width), _height(height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, sdlPixelFormat);
    if (_surface == nullptr) {
        ADD_FAILURE() << "Cannot make a picture of " << width << " by " << height << ": " << SDL_GetError();
        return;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(_surface);
    if (software == nullptr) {
        ADD_FAILURE() << "Cannot paint into a picture in memory: " << SDL_GetError();
        return;
    }
    _renderer = std::make_unique<Platform::SdlRenderer>(software, handedItsPicture ? _surface : nullptr);
}

SoftwarePicture::~SoftwarePicture() {
    // The renderer goes first because it draws into the surface's memory.
    _renderer.reset();
    SDL_FreeSurface(_surface);
}

Engine::Color32 SoftwarePicture::Pixel(int x, int y) const {
    Engine::Color32 pixel(0, 0, 0, 255);
    if (_renderer == nullptr) {
        return pixel;
    }
    // SDL may queue draw calls, so they are carried out before the memory is read.
    SDL_RenderFlush(_renderer->Native());
    // Rows are pitch bytes apart, which can exceed width * 4.
    const auto* row =
        static_cast<const std::uint8_t*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof(value));
    SDL_GetRGB(value, _surface->format, &pixel.r, &pixel.g, &pixel.b);
    return pixel;
}

std::vector<Engine::Color32> SoftwarePicture::Pixels() const {
    std::vector<Engine::Color32> pixels;
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            pixels.push_back(Pixel(x, y));
        }
    }
    return pixels;
}

}  // namespace Testing
