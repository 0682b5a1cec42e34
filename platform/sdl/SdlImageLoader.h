#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"

namespace Platform {

// Decodes PNG pictures with SDL_image into sprites that own their texture, so that
// Resources::Load<Engine::Sprite>("Sprites/UI/star") reads assets/Sprites/UI/star.png. Needs no window:
// headless runs and tests load the real pictures too.
//
// A picture drawn for 9-slicing (a panel or a button that stretches without bending its corners)
// carries its border in the file, as a PNG text entry "Border" of four pixel counts: left, bottom,
// right, top ("44 44 44 44").
class SdlImageLoader {
  public:
    // The pixels all pictures in memory may have together (64 MB): the game's own take under 1.5
    // million. A picture that would pass it is refused before it is decoded, as is one of more than
    // Texture::kMaximumPixels, however small its file.
    static constexpr std::int64_t kPixelBudget = 4 * Engine::Texture::kMaximumPixels;

    // Registers the loader for ".png" files with the resource store.
    static void Register();

    // The picture in `file` as a sprite showing all of it (pivot in the middle, 100 pixels per unit,
    // the file's border if it has one); nullptr with `error` set when the file cannot be read or is no
    // picture the game can use. A border that cannot be read is logged, and the picture has none.
    static std::unique_ptr<Engine::Sprite> Load(const std::string& file, std::string& error);
};

}  // namespace Platform
