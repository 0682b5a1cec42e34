/*
 * Reads the renderer's current output back into a temporary 24-bit surface and has SDL_image
 * encode that surface as a PNG file.
 */
#include "platform/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/sdl/SdlRenderer.h"

namespace Platform {

bool SdlScreenshot::Save(SdlRenderer& renderer, const std::string& path, std::string& error) {
    const int width = renderer.OutputWidth();
    const int height = renderer.OutputHeight();
    // Three bytes a pixel: a screen has no transparency, whatever its buffer keeps in its alpha.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24), &SDL_FreeSurface);
    // The null check comes first, so a failed allocation never reaches picture->pixels. The
    // surface's own pitch is passed because its rows may be padded: 5 pixels take 15 bytes, yet a
    // row may occupy 16.
    if (picture == nullptr || SDL_RenderReadPixels(renderer.Native(), nullptr, SDL_PIXELFORMAT_RGB24,
                                                   picture->pixels, picture->pitch) != 0) {
        error = "cannot read the picture to write " + path + ": " + SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(picture.get(), path.c_str()) != 0) {
        error = "cannot write the screenshot " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace Platform
