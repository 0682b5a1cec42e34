#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Texture.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using Engine::BlendMode;
using Engine::Color;
using Engine::Color32;
using Engine::DrawList;
using Engine::DrawVertex;

constexpr int kSize = 8;  // pixels on each side of the picture painted

// SDL's software renderer over a small picture in memory, read back pixel by pixel. Pixel rows are
// counted as SDL counts them: row 0 at the top.
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(_surface, nullptr) << SDL_GetError();
        SDL_Renderer* software = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(software, nullptr) << SDL_GetError();
        _renderer = std::make_unique<Platform::SdlRenderer>(software);
    }
    void TearDown() override {
        _renderer.reset();
        SDL_FreeSurface(_surface);
    }

    // What the picture holds at column x, row y from the top (alpha left out: a screen has none).
    Color32 Pixel(int x, int y) const {
        SDL_RenderFlush(_renderer->Native());
        const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) + y * _surface->pitch;
        std::uint32_t value = 0;
        std::memcpy(&value, row + x * 4, sizeof(value));
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        SDL_GetRGB(value, _surface->format, &r, &g, &b);
        return {r, g, b, 255};
    }

    // Two triangles over the rectangle from `low` to `high` (screen pixels, y up), with the texture's
    // corners: uv (0, 0) at the bottom-left.
    static void AddRectangle(DrawList& list, glm::vec2 low, glm::vec2 high, Color32 color,
                             const Engine::Texture* texture, BlendMode blend) {
        const DrawVertex bottomLeft{low, color, {0, 0}};
        const DrawVertex topLeft{{low.x, high.y}, color, {0, 1}};
        const DrawVertex topRight{high, color, {1, 1}};
        const DrawVertex bottomRight{{high.x, low.y}, color, {1, 0}};
        list.AddTriangle(bottomLeft, topLeft, topRight, texture, blend);
        list.AddTriangle(bottomLeft, topRight, bottomRight, texture, blend);
    }
    static void AddScreen(DrawList& list, Color32 color, const Engine::Texture* texture = nullptr,
                          BlendMode blend = BlendMode::Opaque) {
        AddRectangle(list, {0, 0}, {kSize, kSize}, color, texture, blend);
    }

    SDL_Surface* _surface = nullptr;
    std::unique_ptr<Platform::SdlRenderer> _renderer;
};

const Color32 kRed(255, 0, 0, 255);
const Color32 kBlue(0, 0, 255, 255);
const Color32 kWhite(255, 255, 255, 255);

TEST_F(SdlRendererTest, TheListIsClearedToItsColourAndItsBottomIsTheBottomOfThePicture) {
    DrawList list;
    list.Clear({0, 0, 1, 1});
    AddRectangle(list, {0, 0}, {kSize, kSize / 2}, kRed, nullptr, BlendMode::Opaque);
    _renderer->Draw(list);
    EXPECT_EQ(Pixel(3, kSize - 1), kRed) << "the bottom row";
    EXPECT_EQ(Pixel(3, kSize / 2), kRed);
    EXPECT_EQ(Pixel(3, kSize / 2 - 1), kBlue) << "the upper half keeps the clear colour";
    EXPECT_EQ(Pixel(3, 0), kBlue);
    EXPECT_EQ(_renderer->DrawCalls(), 1);
}

// A picture of four coloured quarters, bottom row first.
std::unique_ptr<Engine::Texture> Quarters(Color32 bottomLeft, Color32 bottomRight, Color32 topLeft,
                                          Color32 topRight) {
    // Large enough for the software renderer, which samples at whole texels of the picture.
    constexpr int kSide = 32;
    std::vector<Color32> pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool right = x >= kSide / 2;
            pixels.push_back(y < kSide / 2 ? (right ? bottomRight : bottomLeft)
                                           : (right ? topRight : topLeft));
        }
    }
    auto texture = Engine::Texture::Create(kSide, kSide, std::move(pixels));
    texture->SetFilterMode(Engine::Texture::FilterMode::Point);
    return texture;
}

TEST_F(SdlRendererTest, ATexturesBottomRowIsDrawnAtTheBottomAndItsLeftColumnAtTheLeft) {
    const Color32 green(0, 255, 0, 255);
    auto texture = Quarters(kRed, green, kBlue, kWhite);
    DrawList list;
    list.Clear(Color::Black());
    AddScreen(list, kWhite, texture.get());
    _renderer->Draw(list);
    EXPECT_EQ(Pixel(1, kSize - 2), kRed);
    EXPECT_EQ(Pixel(kSize - 2, kSize - 2), green);
    EXPECT_EQ(Pixel(1, 1), kBlue);
    EXPECT_EQ(Pixel(kSize - 2, 1), kWhite);
}

TEST_F(SdlRendererTest, BlendModesMeetThePictureAsTheEngineDefinesThem) {
    struct Case {
        BlendMode Blend;
        Color32 Painted;
        Color32 Expected;  // over a clear colour of (0, 0, 200)
    };
    const std::vector<Case> cases = {
        {BlendMode::Opaque, {200, 0, 0, 128}, {200, 0, 0, 255}},            // alpha is ignored
        {BlendMode::Transparent, {200, 0, 0, 128}, {100, 0, 100, 255}},     // half of each
        {BlendMode::Additive, {200, 0, 0, 128}, {100, 0, 200, 255}},        // added, scaled by alpha
        {BlendMode::Additive, {200, 100, 200, 255}, {200, 100, 255, 255}},  // saturates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Blend));
        DrawList list;
        list.Clear({0, 0, 200.0f / 255.0f, 1});
        AddScreen(list, c.Painted, nullptr, c.Blend);
        _renderer->Draw(list);
        const Color32 got = Pixel(4, 4);
        EXPECT_NEAR(got.r, c.Expected.r, 2);
        EXPECT_NEAR(got.g, c.Expected.g, 2);
        EXPECT_NEAR(got.b, c.Expected.b, 2);

        // A lone triangle over the middle, which SDL cannot take for a rectangle.
        list.Clear({0, 0, 200.0f / 255.0f, 1});
        list.AddTriangle({{0, 0}, c.Painted, {}}, {{4, kSize * 2}, c.Painted, {}},
                         {{kSize * 2, 0}, c.Painted, {}}, nullptr, c.Blend);
        _renderer->Draw(list);
        const Color32 lone = Pixel(3, 5);
        EXPECT_NEAR(lone.r, c.Expected.r, 2);
        EXPECT_NEAR(lone.g, c.Expected.g, 2);
        EXPECT_NEAR(lone.b, c.Expected.b, 2);

        // The same through a white texture: the vertex colour tints it, the blend is the texture's.
        auto white = Engine::Texture::Create(1, 1, Color::White());
        list.Clear({0, 0, 200.0f / 255.0f, 1});
        AddScreen(list, c.Painted, white.get(), c.Blend);
        _renderer->Draw(list);
        const Color32 textured = Pixel(4, 4);
        EXPECT_NEAR(textured.r, c.Expected.r, 2);
        EXPECT_NEAR(textured.g, c.Expected.g, 2);
        EXPECT_NEAR(textured.b, c.Expected.b, 2);
    }
}

// A plain rectangle on whole pixels is filled as a rectangle, which SDL does far faster than it paints
// two triangles: it covers the same pixels, in the same blend, within SDL's rounding of a blend.
TEST_F(SdlRendererTest, APlainRectangleOnWholePixelsPaintsWhatItsTrianglesPaint) {
    const auto paint = [this](BlendMode blend, bool asTriangles) {
        DrawList list;
        list.Clear({26.0f / 255.0f, 51.0f / 255.0f, 178.0f / 255.0f, 1});
        // An uneven picture under it: a lone triangle of another colour.
        list.AddTriangle({{0, 0}, kRed, {}}, {{2, kSize}, kRed, {}}, {{kSize, 1}, kRed, {}}, nullptr,
                         BlendMode::Opaque);
        const Color32 painted(230, 140, 20, 150);
        const DrawVertex a{{1, 2}, painted, {}};
        const DrawVertex b{{1, 7}, painted, {}};
        const DrawVertex c{{6, 7}, painted, {}};
        const DrawVertex d{{6, 2}, painted, {}};
        list.AddTriangle(a, b, c, nullptr, blend);
        if (asTriangles) {
            // A triangle of no area between the two keeps them from being taken for a rectangle.
            list.AddTriangle(a, a, a, nullptr, blend);
        }
        list.AddTriangle(a, c, d, nullptr, blend);
        _renderer->Draw(list);
        std::vector<Color32> pixels;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                pixels.push_back(Pixel(x, y));
            }
        }
        return pixels;
    };
    for (const BlendMode blend : {BlendMode::Opaque, BlendMode::Transparent, BlendMode::Additive}) {
        SCOPED_TRACE(static_cast<int>(blend));
        const std::vector<Color32> triangles = paint(blend, true);
        const std::vector<Color32> rectangle = paint(blend, false);
        ASSERT_EQ(triangles.size(), rectangle.size());
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(triangles[i].r, rectangle[i].r, 2);
            EXPECT_NEAR(triangles[i].g, rectangle[i].g, 2);
            EXPECT_NEAR(triangles[i].b, rectangle[i].b, 2);
        }
        // Inside the rectangle (rows from the top, y flipped): painted over the clear colour, whose
        // blue is 178, outside it the clear colour itself.
        EXPECT_LT(rectangle[static_cast<std::size_t>(4 * kSize + 5)].b, 150);
        EXPECT_EQ(rectangle[static_cast<std::size_t>(7 * kSize + 7)], Color32(26, 51, 178, 255));
    }
}

TEST_F(SdlRendererTest, ATextureIsUploadedAgainWhenItChangesAndForgottenWhenItIsGone) {
    auto texture = Engine::Texture::Create(1, 1, Color::White());
    DrawList list;
    list.Clear(Color::Black());
    AddScreen(list, kWhite, texture.get());
    _renderer->Draw(list);
    EXPECT_EQ(Pixel(4, 4), kWhite);
    EXPECT_EQ(_renderer->CachedTextures(), 1u);

    texture->SetPixel(0, 0, {1, 0, 0, 1});
    _renderer->Draw(list);
    EXPECT_EQ(Pixel(4, 4), kRed) << "the new revision is uploaded";

    // A second texture beside it.
    auto stripes = Quarters(kBlue, kRed, kBlue, kRed);
    list.Clear(Color::Black());
    AddScreen(list, kWhite, stripes.get());
    AddRectangle(list, {0, 0}, {1, 1}, kWhite, texture.get(), BlendMode::Opaque);
    _renderer->Draw(list);
    EXPECT_EQ(Pixel(1, 4), kBlue);
    EXPECT_EQ(Pixel(kSize - 2, 4), kRed);
    EXPECT_EQ(_renderer->CachedTextures(), 2u);
    EXPECT_EQ(_renderer->DrawCalls(), 2) << "one call per texture";

    texture.reset();
    list.Clear(Color::Black());
    AddScreen(list, kWhite, stripes.get());
    _renderer->Draw(list);
    EXPECT_EQ(_renderer->CachedTextures(), 1u) << "the destroyed texture's upload is dropped";
}

TEST_F(SdlRendererTest, ATextureWithoutPixelsIsReportedOnceAndNotDrawn) {
    auto texture = Engine::Texture::Create(1, 1, Color::White());
    texture->SetName("released");
    texture->ReleasePixels();
    DrawList list;
    list.Clear({0, 0, 1, 1});
    AddScreen(list, kWhite, texture.get());
    Engine::LogCapture log;
    _renderer->Draw(list);
    _renderer->Draw(list);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Texture 'released' cannot be drawn"), 1);
    EXPECT_EQ(Pixel(4, 4), kBlue);
    EXPECT_EQ(_renderer->DrawCalls(), 0);
}

}  // namespace
