#include "tests/web/pictures/PictureScenes.h"

#include <glm/vec2.hpp>

namespace PictureTest {
namespace {

using Engine::BlendMode;
using Engine::Color;
using Engine::Color32;
using Engine::DrawList;
using Engine::Texture;

// A rectangle from `low` to `high` (pixels, y up) as two triangles, showing the texture from
// `uvLow` to `uvHigh`.
void AddRectangle(DrawList& list, glm::vec2 low, glm::vec2 high, Color32 color, const Texture* texture,
                  BlendMode blend, glm::vec2 uvLow = {0.0f, 0.0f}, glm::vec2 uvHigh = {1.0f, 1.0f}) {
    const Engine::DrawVertex bottomLeft{low, color, uvLow};
    const Engine::DrawVertex bottomRight{{high.x, low.y}, color, {uvHigh.x, uvLow.y}};
    const Engine::DrawVertex topRight{high, color, uvHigh};
    const Engine::DrawVertex topLeft{{low.x, high.y}, color, {uvLow.x, uvHigh.y}};
    list.AddTriangle(bottomLeft, bottomRight, topRight, texture, blend);
    list.AddTriangle(bottomLeft, topRight, topLeft, texture, blend);
}

// A texture of the given pixels (bottom row first), drawn texel by texel as the game draws its
// pixel art.
const Texture* AddTexture(PictureScene& scene, int width, int height, std::vector<Color32> pixels,
                          Texture::FilterMode filter) {
    std::unique_ptr<Texture> texture = Texture::Create(width, height, std::move(pixels));
    texture->SetFilterMode(filter);
    scene.Textures.push_back(std::move(texture));
    return scene.Textures.back().get();
}

PictureScene OpaqueTriangles() {
    PictureScene scene{"opaque-triangles", {}, {}};
    scene.List.Clear(Color(0.1f, 0.15f, 0.3f, 1.0f));
    // Corner colours blended across the triangle; alpha is ignored by opaque paint.
    scene.List.AddTriangle({{4.0f, 6.0f}, {255, 0, 0, 255}, {}}, {{231.0f, 6.0f}, {0, 255, 0, 0}, {}},
                           {{34.0f, 201.0f}, {0, 0, 255, 90}, {}}, nullptr, BlendMode::Opaque);
    AddRectangle(scene.List, {70.0f, 50.0f}, {120.0f, 90.0f}, {250, 200, 20, 10}, nullptr, BlendMode::Opaque);
    return scene;
}

PictureScene TransparentPaint() {
    PictureScene scene{"transparent", {}, {}};
    scene.List.Clear(Color(0.5f, 0.5f, 0.5f, 1.0f));
    AddRectangle(scene.List, {10.0f, 10.0f}, {70.0f, 70.0f}, {220, 30, 30, 255}, nullptr, BlendMode::Opaque);
    AddRectangle(scene.List, {40.0f, 30.0f}, {110.0f, 85.0f}, {20, 230, 60, 128}, nullptr,
                 BlendMode::Transparent);
    scene.List.AddTriangle({{18.0f, 10.0f}, {0, 0, 255, 64}, {}}, {{151.0f, 48.0f}, {0, 0, 255, 64}, {}},
                           {{150.0f, 131.0f}, {255, 255, 255, 200}, {}}, nullptr, BlendMode::Transparent);
    return scene;
}

PictureScene AdditivePaint() {
    PictureScene scene{"additive", {}, {}};
    scene.List.Clear(Color(20 / 255.0f, 20 / 255.0f, 40 / 255.0f, 1.0f));
    AddRectangle(scene.List, {8.0f, 8.0f}, {80.0f, 60.0f}, {255, 140, 20, 128}, nullptr, BlendMode::Additive);
    AddRectangle(scene.List, {50.0f, 30.0f}, {120.0f, 88.0f}, {200, 160, 90, 255}, nullptr,
                 BlendMode::Additive);
    scene.List.AddTriangle({{60.0f, 90.0f}, {255, 255, 255, 255}, {}}, {{-31.0f, 38.0f}, {255, 0, 0, 0}, {}},
                           {{-40.0f, 115.0f}, {0, 80, 255, 160}, {}}, nullptr, BlendMode::Additive);
    return scene;
}

PictureScene UprightTexture() {
    PictureScene scene{"texture-rows", {}, {}};
    scene.List.Clear(Color::Black());
    // Four columns and three rows of distinct colours, bottom row first: a picture drawn upside
    // down or mirrored shows another colour at each place. The alpha is ignored by opaque paint.
    std::vector<Color32> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels.push_back({static_cast<std::uint8_t>(60 * x + 40), static_cast<std::uint8_t>(100 * y + 30),
                              static_cast<std::uint8_t>(x == y ? 255 : 0),
                              static_cast<std::uint8_t>(50 * x)});
        }
    }
    const Texture* texture = AddTexture(scene, 4, 3, std::move(pixels), Texture::FilterMode::Point);
    AddRectangle(scene.List, {0.0f, 0.0f}, {64.0f, 48.0f}, {255, 255, 255, 255}, texture, BlendMode::Opaque);
    // Its top-right texel alone, tinted, four times as large.
    AddRectangle(scene.List, {80.0f, 50.0f}, {112.0f, 82.0f}, {255, 128, 255, 255}, texture,
                 BlendMode::Opaque, {0.75f, 2.0f / 3.0f}, {1.0f, 1.0f});
    return scene;
}

PictureScene BlendedTextures() {
    PictureScene scene{"texture-blending", {}, {}};
    scene.List.Clear(Color(0.2f, 0.6f, 0.4f, 1.0f));
    std::vector<Color32> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels.push_back({static_cast<std::uint8_t>(255 - 50 * x), 180, static_cast<std::uint8_t>(60 * y),
                              static_cast<std::uint8_t>(x * 60 + y * 20)});
        }
    }
    const Texture* texture = AddTexture(scene, 4, 4, std::move(pixels), Texture::FilterMode::Point);
    AddRectangle(scene.List, {4.0f, 4.0f}, {60.0f, 60.0f}, {255, 255, 255, 255}, texture,
                 BlendMode::Transparent);
    AddRectangle(scene.List, {40.0f, 30.0f}, {96.0f, 86.0f}, {200, 255, 100, 200}, texture,
                 BlendMode::Transparent);
    AddRectangle(scene.List, {68.0f, 4.0f}, {124.0f, 60.0f}, {255, 200, 255, 180}, texture,
                 BlendMode::Additive);
    return scene;
}

PictureScene Glyph() {
    PictureScene scene{"glyph", {}, {}};
    scene.List.Clear(Color(0.05f, 0.05f, 0.1f, 1.0f));
    // White with coverage in alpha, as a font atlas holds its glyphs: a ring.
    constexpr int kSide = 24;
    std::vector<Color32> pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int dx = 2 * x + 1 - kSide;
            const int dy = 2 * y + 1 - kSide;
            const int distance = dx * dx + dy * dy;
            const int coverage = distance > 400 && distance < 529 ? 255 : (distance < 200 ? distance : 0);
            pixels.push_back({255, 255, 255, static_cast<std::uint8_t>(coverage)});
        }
    }
    const Texture* texture =
        AddTexture(scene, kSide, kSide, std::move(pixels), Texture::FilterMode::Bilinear);
    // Texel for pixel, so that filtering samples each texel at its middle.
    AddRectangle(scene.List, {10.0f, 10.0f}, {34.0f, 34.0f}, {255, 220, 120, 255}, texture,
                 BlendMode::Transparent);
    AddRectangle(scene.List, {50.0f, 40.0f}, {74.0f, 64.0f}, {120, 220, 255, 160}, texture,
                 BlendMode::Transparent);
    AddRectangle(scene.List, {90.0f, 60.0f}, {114.0f, 84.0f}, {255, 120, 40, 255}, texture,
                 BlendMode::Additive);
    return scene;
}

}  // namespace

// Corners sit on whole pixels, as the desktop's software renderer cuts them. An edge whose ends
// differ by odd numbers of pixels both ways passes through pixel middles, where the two renderers
// may settle a tie differently: such an edge is shared by two triangles of one rectangle, or lies
// off the picture. The other edges keep a few hundredths of a pixel from every pixel's middle, more
// than the GPU's sub-pixel steps.
std::vector<PictureScene> MakePictureScenes() {
    std::vector<PictureScene> scenes;
    scenes.push_back(OpaqueTriangles());
    scenes.push_back(TransparentPaint());
    scenes.push_back(AdditivePaint());
    scenes.push_back(UprightTexture());
    scenes.push_back(BlendedTextures());
    scenes.push_back(Glyph());
    return scenes;
}

}  // namespace PictureTest
