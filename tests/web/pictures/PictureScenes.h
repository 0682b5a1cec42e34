#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Render/DrawList.h"
#include "engine/Render/Texture.h"

namespace PictureTest {

// One fixed draw list and the textures it draws with, painted by the browser's renderer and by
// the desktop's so that the two pictures can be compared.
struct PictureScene {
    std::string Name;
    std::vector<std::unique_ptr<Engine::Texture>> Textures;
    Engine::DrawList List;
};

// Width and height of every picture, in pixels (the test page's canvas is this size).
constexpr int kPictureWidth = 128;
constexpr int kPictureHeight = 96;

// The scenes: each blend mode over plain and textured paint, vertex colours blended across a
// triangle, textures' row order and tint, and a glyph's coverage drawn texel for pixel.
std::vector<PictureScene> MakePictureScenes();

}  // namespace PictureTest
