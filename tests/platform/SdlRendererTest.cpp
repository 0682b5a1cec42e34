#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <glm/common.hpp>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Texture.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/platform/SoftwarePicture.h"

namespace {

using Engine::BlendMode;
using Engine::Color;
using Engine::Color32;
using Engine::DrawList;
using Engine::DrawVertex;

constexpr int kSize = 8;  // pixels on each side of the picture painted

// The game's renderer over SDL's software renderer, painting a small picture in memory.
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(_renderer, nullptr); }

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

    Color32 Pixel(int x, int y) const { return _picture.Pixel(x, y); }
    std::vector<Color32> Pixels() const { return _picture.Pixels(); }

    Testing::SoftwarePicture _picture{kSize, kSize, SDL_PIXELFORMAT_ARGB8888, false};
    Platform::SdlRenderer* _renderer = _picture.Renderer();
};

const Color32 kRed(255, 0, 0, 255);
const Color32 kBlue(0, 0, 255, 255);
const Color32 kWhite(255, 255, 255, 255);

// Whether two pictures of the same size (rows from the top) differ by no more than SDL's rounding of
// a blend in any colour channel; names the first few pixels that do.
testing::AssertionResult Alike(const std::vector<Color32>& got, const std::vector<Color32>& expected,
                               int width) {
    if (got.size() != expected.size()) {
        return testing::AssertionFailure()
               << got.size() << " pixels where " << expected.size() << " were expected";
    }
    int differing = 0;
    testing::Message which;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const Color32 a = got[i];
        const Color32 b = expected[i];
        if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) {
            if (++differing <= 5) {
                which << " (" << i % static_cast<std::size_t>(width) << ", "
                      << i / static_cast<std::size_t>(width) << "): (" << int{a.r} << ", " << int{a.g} << ", "
                      << int{a.b} << ") for (" << int{b.r} << ", " << int{b.g} << ", " << int{b.b} << ")";
            }
        }
    }
    if (differing == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << differing << " pixels differ:" << which;
}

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
        return Pixels();
    };
    for (const BlendMode blend : {BlendMode::Opaque, BlendMode::Transparent, BlendMode::Additive}) {
        SCOPED_TRACE(static_cast<int>(blend));
        const std::vector<Color32> triangles = paint(blend, true);
        const std::vector<Color32> rectangle = paint(blend, false);
        EXPECT_TRUE(Alike(triangles, rectangle, kSize));
        // Inside the rectangle (rows from the top, y flipped): painted over the clear colour, whose
        // blue is 178, outside it the clear colour itself.
        EXPECT_LT(rectangle[static_cast<std::size_t>(4 * kSize + 5)].b, 150);
        EXPECT_EQ(rectangle[static_cast<std::size_t>(7 * kSize + 7)], Color32(26, 51, 178, 255));
    }
}

// Two by two texels, bottom row first: red and green at the bottom, then a half see-through yellow
// and a wholly see-through cyan at the top.
std::unique_ptr<Engine::Texture> FourTexels() {
    auto texture = Engine::Texture::Create(
        2, 2, std::vector<Color32>{{240, 0, 0, 255}, {0, 240, 0, 255}, {240, 240, 0, 128}, {0, 240, 240, 0}});
    texture->SetFilterMode(Engine::Texture::FilterMode::Point);
    return texture;
}

// What a few small drawings leave in the bottom-left four by four pixels of the picture, over a clear
// colour of (0, 0, 200): textured rectangles (copied as rectangles of the texture on the software
// renderer) whole, in part, scaled, tinted and in every blend, and plain triangles opaque and
// see-through (a pixel is painted when its middle lies inside, an edge on the bottom or right
// leaving it out). Rows from the top; each letter one pixel's colour.
TEST_F(SdlRendererTest, SmallDrawingsPaintTheirPixels) {
    const std::map<char, Color32> colours = {
        {'.', {0, 0, 200, 255}},  // the clear colour
        {'R', {240, 0, 0, 255}},  // the texels, opaque
        {'G', {0, 240, 0, 255}},     {'Y', {240, 240, 0, 255}}, {'C', {0, 240, 240, 255}},
        {'y', {120, 120, 100, 255}},  // yellow at half its alpha over the clear colour
        {'r', {240, 0, 200, 255}},    // red added to the clear colour
        {'g', {0, 240, 200, 255}},    // green added
        {'a', {120, 120, 200, 255}},  // yellow added at half its alpha
        {'o', {240, 120, 0, 255}},    // yellow tinted orange
        {'k', {0, 120, 0, 255}},      // green and cyan tinted orange
        {'h', {120, 0, 100, 255}},    // red at half alpha (tinted so) over the clear colour
        {'n', {0, 120, 100, 255}},    // green so
        {'q', {60, 60, 150, 255}},    // yellow at a quarter alpha over the clear colour
        {'W', {255, 255, 255, 255}},  // a plain white triangle
        {'w', {128, 128, 228, 255}},  // white at half alpha over the clear colour
    };
    const auto texture = FourTexels();
    const Engine::Texture* texels = texture.get();
    struct Case {
        const char* Name;
        std::function<void(DrawList&)> Draw;
        std::array<const char*, 4> Rows;
    };
    const auto copy = [texels](glm::vec2 low, glm::vec2 high, glm::vec2 uvLow, glm::vec2 uvHigh, Color32 tint,
                               BlendMode blend) {
        return [=](DrawList& list) {
            const DrawVertex bottomLeft{low, tint, uvLow};
            const DrawVertex topLeft{{low.x, high.y}, tint, {uvLow.x, uvHigh.y}};
            const DrawVertex topRight{high, tint, uvHigh};
            const DrawVertex bottomRight{{high.x, low.y}, tint, {uvHigh.x, uvLow.y}};
            list.AddTriangle(bottomLeft, topLeft, topRight, texels, blend);
            list.AddTriangle(bottomLeft, topRight, bottomRight, texels, blend);
        };
    };
    const auto triangle = [](Color32 color, BlendMode blend) {
        return [=](DrawList& list) {
            list.AddTriangle({{0, 0}, color, {}}, {{0, 4}, color, {}}, {{4, 0}, color, {}}, nullptr, blend);
        };
    };
    const glm::vec2 whole[] = {{0, 0}, {1, 1}};
    const Case cases[] = {
        {"the whole texture, a texel a pixel",
         copy({0, 0}, {2, 2}, whole[0], whole[1], kWhite, BlendMode::Opaque),
         {"....", "....", "YC..", "RG.."}},
        {"the whole texture, twice as large",
         copy({0, 0}, {4, 4}, whole[0], whole[1], kWhite, BlendMode::Opaque),
         {"YYCC", "YYCC", "RRGG", "RRGG"}},
        {"one texel of it",
         copy({1, 1}, {3, 3}, {0.5f, 0}, {1, 0.5f}, kWhite, BlendMode::Opaque),
         {"....", ".GG.", ".GG.", "...."}},
        {"its top row, stretched",
         copy({0, 0}, {4, 1}, {0, 0.5f}, {1, 1}, kWhite, BlendMode::Opaque),
         {"....", "....", "....", "YYCC"}},
        {"moved off whole pixels",
         copy({1.3f, 0.8f}, {3.3f, 2.8f}, whole[0], whole[1], kWhite, BlendMode::Opaque),
         {"....", ".YC.", ".RG.", "...."}},
        {"tinted",
         copy({0, 0}, {2, 2}, whole[0], whole[1], {255, 128, 0, 255}, BlendMode::Opaque),
         {"....", "....", "ok..", "Rk.."}},
        {"see-through",
         copy({0, 0}, {2, 2}, whole[0], whole[1], kWhite, BlendMode::Transparent),
         {"....", "....", "y...", "RG.."}},
        {"see-through and faded",
         copy({0, 0}, {2, 2}, whole[0], whole[1], {255, 255, 255, 128}, BlendMode::Transparent),
         {"....", "....", "q...", "hn.."}},
        {"added",
         copy({0, 0}, {2, 2}, whole[0], whole[1], kWhite, BlendMode::Additive),
         {"....", "....", "a...", "rg.."}},
        {"an opaque triangle", triangle(kWhite, BlendMode::Opaque), {"....", "W...", "WW..", "WWW."}},
        {"a see-through triangle",
         triangle({255, 255, 255, 128}, BlendMode::Transparent),
         {"....", "w...", "ww..", "www."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DrawList list;
        list.Clear({0, 0, 200.0f / 255.0f, 1});
        c.Draw(list);
        _renderer->Draw(list);
        std::vector<Color32> expected;
        std::vector<Color32> got;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                expected.push_back(colours.at(c.Rows[static_cast<std::size_t>(row)][column]));
                got.push_back(Pixel(column, kSize - 4 + row));
            }
        }
        EXPECT_TRUE(Alike(got, expected, 4));
    }
}

// A rectangle drawn scaled at one size frame after frame is kept scaled by the renderer: later
// frames paint what the first did, and a change to the texture shows at once.
TEST_F(SdlRendererTest, AScaledRectangleKeptFromFrameToFrameFollowsItsTexture) {
    auto texture = Quarters(kRed, kBlue, kWhite, kRed);
    const Color32 tint(255, 255, 255, 200);
    const auto paint = [&] {
        DrawList list;
        list.Clear(Color::Black());
        AddRectangle(list, {1, 1}, {7, 6}, tint, texture.get(), BlendMode::Transparent);
        _renderer->Draw(list);
        return Pixels();
    };
    const std::vector<Color32> first = paint();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(Alike(paint(), first, kSize));
    }
    // The bottom-left quarter turns green.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            texture->SetPixel(x, y, {0, 1, 0, 1});
        }
    }
    paint();
    const Color32 bottomLeft = Pixel(1, kSize - 2);
    EXPECT_EQ(bottomLeft.r, 0);
    EXPECT_NEAR(bottomLeft.g, 200, 2);
}

// A copied rectangle's tint is its own: triangles of the same texture after it keep their colours.
TEST_F(SdlRendererTest, TrianglesAfterACopiedRectangleOfTheirTextureAreNotTintedByIt) {
    const auto texture = Quarters(kRed, kBlue, kWhite, kRed);
    const auto paint = [&](bool withRectangle) {
        DrawList list;
        list.Clear(Color::Black());
        if (withRectangle) {
            AddRectangle(list, {0, 0}, {kSize / 2, kSize}, {0, 255, 0, 255}, texture.get(),
                         BlendMode::Opaque);
        }
        list.AddTriangle({{kSize / 2, 0}, kWhite, {0, 0}}, {{kSize / 2, kSize * 2}, kWhite, {0, 1}},
                         {{kSize * 2, 0}, kWhite, {1, 0}}, texture.get(), BlendMode::Opaque);
        _renderer->Draw(list);
        std::vector<Color32> right;
        for (int y = 0; y < kSize; ++y) {
            for (int x = kSize / 2; x < kSize; ++x) {
                right.push_back(Pixel(x, y));
            }
        }
        return right;
    };
    const std::vector<Color32> alone = paint(false);
    EXPECT_EQ(paint(true), alone);
    EXPECT_EQ(Pixel(kSize - 1, kSize - 1), kRed) << "the lone triangle shows its texture untinted";
    EXPECT_EQ(Pixel(1, kSize - 1), Color32(0, 0, 0, 255)) << "the rectangle is tinted green";
}

// Dimmings of two colours one over the other, in one frame: each is blended in its own colour.
TEST_F(SdlRendererTest, StackedDimmingsOfTwoColoursBlendOneAfterTheOther) {
    DrawList list;
    list.Clear({0, 0, 200.0f / 255.0f, 1});
    AddScreen(list, {200, 0, 0, 128}, nullptr, BlendMode::Transparent);
    AddRectangle(list, {0, 0}, {kSize / 2, kSize / 2}, kWhite, nullptr, BlendMode::Opaque);
    AddScreen(list, {0, 200, 0, 128}, nullptr, BlendMode::Transparent);
    _renderer->Draw(list);
    // (0, 0, 200), then half red (100, 0, 100), then half green (50, 100, 50).
    const Color32 dimmedTwice = Pixel(kSize - 1, 0);
    EXPECT_NEAR(dimmedTwice.r, 50, 2);
    EXPECT_NEAR(dimmedTwice.g, 100, 2);
    EXPECT_NEAR(dimmedTwice.b, 50, 2);
    // White under the second alone: (128, 228, 128).
    const Color32 white = Pixel(0, kSize - 1);
    EXPECT_NEAR(white.r, 127, 2);
    EXPECT_NEAR(white.g, 227, 2);
    EXPECT_NEAR(white.b, 127, 2);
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

TEST_F(SdlRendererTest, ATexturePreparedAheadIsDrawnWithoutAnotherUpload) {
    // Uploaded while the game loads; its pixels may go after that, and the frame that first shows it
    // draws the picture uploaded then.
    auto texture = Engine::Texture::Create(1, 1, Color::White());
    texture->SetName("prepared");
    _renderer->Prepare(*texture);
    _renderer->Prepare(*texture);
    EXPECT_EQ(_renderer->CachedTextures(), 1u);
    texture->ReleasePixels();
    DrawList list;
    list.Clear({0, 0, 1, 1});
    AddScreen(list, kWhite, texture.get());
    Engine::LogCapture log;
    _renderer->Draw(list);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "cannot be drawn"), 0);
    EXPECT_EQ(Pixel(4, 4), kWhite);
    EXPECT_EQ(_renderer->CachedTextures(), 1u);
}

// Triangles without a texture are painted straight into the picture the software renderer paints;
// the same list painted by SDL's own triangles (a renderer not handed its picture) is the reference,
// pixel by pixel: coverage by the top-left rule, colours weighted across the triangle, opaque paint
// and both blends, pairs SDL fills as one rectangle, corners on whole and fractional pixels and
// triangles reaching past the edges.
TEST_F(SdlRendererTest, PlainTrianglesPaintWhatSdlsOwnTrianglesPaint) {
    constexpr int kWidth = 61;
    constexpr int kHeight = 47;
    struct Case {
        const char* Name;
        bool Fractional;    // corners anywhere, not on whole pixels
        bool CornerColors;  // a colour of its own at each corner
        Uint32 Format;
    };
    const Case cases[] = {
        {"whole pixels, one colour", false, false, SDL_PIXELFORMAT_RGB888},
        {"whole pixels, corner colours", false, true, SDL_PIXELFORMAT_RGB888},
        {"fractional, one colour", true, false, SDL_PIXELFORMAT_RGB888},
        {"fractional, corner colours", true, true, SDL_PIXELFORMAT_RGB888},
        {"with alpha of its own", true, true, SDL_PIXELFORMAT_ARGB8888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-15.0f, kWidth + 15.0f);
        std::uniform_real_distribution<float> y(-15.0f, kHeight + 15.0f);
        std::uniform_int_distribution<int> channel(0, 255);
        const auto corner = [&](Color32 color) {
            glm::vec2 at(x(random), y(random));
            if (!c.Fractional) {
                at = glm::round(at);
            }
            if (c.CornerColors) {
                color = Color32(
                    static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
                    static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)));
            }
            return DrawVertex{at, color, {}};
        };
        DrawList list;
        list.Clear({0.1f, 0.3f, 0.5f, 1});
        // Something opaque under the triangles, which SDL paints from its queue before them.
        list.AddTriangle({{0, 0}, kRed, {}}, {{kWidth, kHeight}, kRed, {}}, {{kWidth, 0}, kRed, {}}, nullptr,
                         BlendMode::Opaque);
        for (int t = 0; t < 60; ++t) {
            const Color32 color(
                static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
                static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)));
            constexpr BlendMode kBlends[] = {BlendMode::Transparent, BlendMode::Additive, BlendMode::Opaque};
            const BlendMode blend = kBlends[t % 3];
            list.AddTriangle(corner(color), corner(color), corner(color), nullptr, blend);
            if (t % 20 == 0) {
                // A plain rectangle in between, filled by SDL, stacks in the order drawn.
                AddRectangle(list, {3, 4}, {40, 30}, {20, 200, 20, 90}, nullptr, BlendMode::Transparent);
            }
            if (t % 10 == 5) {
                // Opaque pairs tiling a rectangle, anywhere, some from right to left or upside down:
                // SDL fills them as one rectangle, the triangles after them as triangles.
                const glm::vec2 from = corner(color).Position;
                const glm::vec2 to = corner(color).Position;
                AddRectangle(list, from, to, color, nullptr, BlendMode::Opaque);
                list.AddTriangle(corner(color), corner(color), corner(color), nullptr, BlendMode::Opaque);
            }
        }
        // Full-alpha triangles and the quickest kind: an opaque fill over part of what was blended.
        list.AddTriangle({{-3, -3}, kWhite, {}}, {{20, 50}, kWhite, {}}, {{30, 10}, kWhite, {}}, nullptr,
                         BlendMode::Transparent);
        AddRectangle(list, {50, 0}, {kWidth, 20}, kBlue, nullptr, BlendMode::Opaque);

        Testing::SoftwarePicture blended(kWidth, kHeight, c.Format, true);
        Testing::SoftwarePicture reference(kWidth, kHeight, c.Format, false);
        ASSERT_NE(blended.Renderer(), nullptr);
        ASSERT_NE(reference.Renderer(), nullptr);
        blended.Renderer()->Draw(list);
        reference.Renderer()->Draw(list);
        EXPECT_TRUE(Alike(blended.Pixels(), reference.Pixels(), kWidth));
    }
}

// A copied rectangle, unscaled or scaled and kept from frame to frame, whole texture or a part of
// it, is blended straight into the software renderer's picture: tinted or not, faded or not, in
// both blends, it paints what SDL's own copy paints.
TEST_F(SdlRendererTest, ACopiedRectangleBlendedStraightInPaintsWhatSdlsCopyPaints) {
    constexpr int kSide = 24;
    std::vector<Color32> texels;
    for (int k = 0; k < 5 * 4; ++k) {
        texels.emplace_back(static_cast<std::uint8_t>(k * 53), static_cast<std::uint8_t>(255 - k * 11),
                            static_cast<std::uint8_t>(k * 97), static_cast<std::uint8_t>(k * 13));
    }
    texels[3].a = 255;
    texels[7].a = 0;
    auto texture = Engine::Texture::Create(5, 4, std::move(texels));
    ASSERT_NE(texture, nullptr);
    struct Case {
        BlendMode Blend;
        Color32 Tint;
    };
    const Case cases[] = {
        {BlendMode::Transparent, kWhite},
        {BlendMode::Transparent, {255, 204, 82, 255}},
        {BlendMode::Transparent, {255, 255, 255, 140}},
        {BlendMode::Transparent, {90, 200, 30, 200}},
        {BlendMode::Additive, kWhite},
        {BlendMode::Additive, {90, 200, 30, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Blend) << " tint " << int{c.Tint.r} << " "
                                        << int{c.Tint.g} << " " << int{c.Tint.b} << " " << int{c.Tint.a});
        DrawList list;
        list.Clear({0.7f, 0.2f, 0.4f, 1});
        AddRectangle(list, {1, 2}, {11, 10}, c.Tint, texture.get(), c.Blend);  // twice as large
        AddRectangle(list, {9, 7}, {22, 18}, c.Tint, texture.get(), c.Blend);  // overlapping, 13 x 11
        AddRectangle(list, {15, 1}, {20, 5}, c.Tint, texture.get(), c.Blend);  // its own size
        // Texels 1 to 3 of rows 1 and 2 from the bottom, at their own size.
        const DrawVertex bottomLeft{{2, 19}, c.Tint, {0.2f, 0.25f}};
        const DrawVertex topLeft{{2, 21}, c.Tint, {0.2f, 0.75f}};
        const DrawVertex topRight{{5, 21}, c.Tint, {0.8f, 0.75f}};
        const DrawVertex bottomRight{{5, 19}, c.Tint, {0.8f, 0.25f}};
        list.AddTriangle(bottomLeft, topLeft, topRight, texture.get(), c.Blend);
        list.AddTriangle(bottomLeft, topRight, bottomRight, texture.get(), c.Blend);
        Testing::SoftwarePicture blended(kSide, kSide, SDL_PIXELFORMAT_RGB888, true);
        Testing::SoftwarePicture reference(kSide, kSide, SDL_PIXELFORMAT_RGB888, false);
        ASSERT_NE(blended.Renderer(), nullptr);
        ASSERT_NE(reference.Renderer(), nullptr);
        // Its first appearance at a size (SDL scales the copy) and the next frame (SDL copies the
        // picture it keeps at that size).
        for (const char* frame : {"first frame", "second frame"}) {
            SCOPED_TRACE(frame);
            blended.Renderer()->Draw(list);
            reference.Renderer()->Draw(list);
            EXPECT_TRUE(Alike(blended.Pixels(), reference.Pixels(), kSide));
        }
    }
}

}  // namespace
