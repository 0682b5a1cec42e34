#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Render/Color32.h"
#include "platform/sdl/SdlRenderer.h"

struct SDL_Surface;

namespace Testing {

// A picture in memory with the game's renderer over SDL's software renderer, read back pixel by
// pixel. Rows are counted as SDL counts them: row 0 at the top. `handedItsPicture` lets the renderer
// paint into the picture itself, by its own shortcuts; without it, everything goes through SDL.
class SoftwarePicture {
  public:
    SoftwarePicture(int width, int height, std::uint32_t sdlPixelFormat, bool handedItsPicture);
    ~SoftwarePicture();
    SoftwarePicture(const SoftwarePicture&) = delete;
    SoftwarePicture& operator=(const SoftwarePicture&) = delete;

    // Null when SDL could not make the picture (the reason is a test failure already).
    Platform::SdlRenderer* Renderer() const { return _renderer.get(); }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // What the picture holds at column x, row y from the top, with everything drawn so far (alpha
    // left out: a screen has none).
    Engine::Color32 Pixel(int x, int y) const;
    // The whole picture, row by row from the top.
    std::vector<Engine::Color32> Pixels() const;

  private:
    int _width;
    int _height;
    SDL_Surface* _surface = nullptr;
    std::unique_ptr<Platform::SdlRenderer> _renderer;
};

}  // namespace Testing
