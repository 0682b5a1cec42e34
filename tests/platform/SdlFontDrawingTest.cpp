#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/common.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Platform/Rect.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/SceneDrawListBuilder.h"
#include "engine/Render/Texture.h"
#include "engine/UI/CanvasDrawListBuilder.h"
#include "game/Model/SwipeType.h"
#include "platform/sdl/SdlFont.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/testing/Harness.h"

namespace Platform {
namespace {

constexpr int kWidth = 540;  // the game window's size, in pixels
constexpr int kHeight = 1170;

// Paints a draw list the plain way, pixel centre by pixel centre, to look at what the builders make
// (and to check it) without a window: nearest texels, the three blend modes, bottom row first.
class Picture {
  public:
    // Commands are painted in list order over the clear colour and there is no depth test, so what
    // comes later covers what came before. Vertices are read in threes without an index list, so
    // VertexCount has to be a multiple of three.
    explicit Picture(const Engine::DrawList& list)
        : _pixels(static_cast<std::size_t>(kWidth) * kHeight, list.ClearColor()) {
        for (const Engine::DrawCommand& command : list.Commands()) {
            for (std::uint32_t v = command.FirstVertex; v < command.FirstVertex + command.VertexCount;
                 v += 3) {
                Fill(&list.Vertices()[v], command);
            }
        }
    }

    // Row 0 is the bottom one: (2, 1) is element 1 * 540 + 2 = 542. The position is not checked
    // here, so callers clip to the picture first.
    Engine::Color At(int x, int y) const { return _pixels[static_cast<std::size_t>(y * kWidth + x)]; }

    // Whether some pixel in the box [x0, x1) × [y0, y1) is close to `color`.
    bool Shows(Engine::Color color, int x0, int y0, int x1, int y1) const {
        // Clipping the box here keeps At() within the picture; a box wholly outside it gives
        // false.
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) {
                const Engine::Color p = At(x, y);
                // The tolerance is about 15 steps of 255 in each channel, which lets slightly
                // blended pixels match. Alpha is not compared.
                if (std::abs(p.r - color.r) < 0.06f && std::abs(p.g - color.g) < 0.06f &&
                    std::abs(p.b - color.b) < 0.06f) {
                    return true;
                }
            }
        }
        return false;
    }

    // Returns void because a fatal gtest assertion may only stand in a function that does.
    void SavePng(const std::filesystem::path& file) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        for (int y = 0; y < kHeight; ++y) {
            // The picture's row 0 is the bottom and a surface's first row is the top, so y = 0
            // goes to surface row 1169. Rows are stepped by pitch, in bytes, since a surface may
            // pad them.
            auto* row = static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(kHeight - 1 - y) * surface->pitch;
            for (int x = 0; x < kWidth; ++x) {
                const Engine::Color32 c = Engine::Color32::From(At(x, y));
                std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
                pixel[0] = c.r;
                pixel[1] = c.g;
                pixel[2] = c.b;
                pixel[3] = 255;
            }
        }
        EXPECT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

  private:
    // Weighs each pixel centre in the triangle's box against the three corners (barycentric
    // weights), skips those outside, and blends the rest into _pixels. The weights interpolate the
    // uv only; the colour is the first corner's for the whole triangle.
    void Fill(const Engine::DrawVertex* corner, const Engine::DrawCommand& command) {
        const glm::vec2 a = corner[0].Position;
        const glm::vec2 b = corner[1].Position;
        const glm::vec2 c = corner[2].Position;
        // Twice the signed area: (0,0), (4,0), (0,4) gives 16, and the opposite winding gives -16.
        // Dividing the weights by it cancels the sign, so both windings are painted. A zero area
        // would divide by zero and covers nothing anyway.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0.0f) {
            return;
        }
        // The box is cut to the picture so the index into _pixels stays in range. `high` is
        // exclusive; for a triangle wholly off the picture the loops don't run.
        const glm::vec2 low = glm::max(glm::floor(glm::min(a, glm::min(b, c))), glm::vec2(0.0f));
        const glm::vec2 high = glm::min(glm::ceil(glm::max(a, glm::max(b, c))), glm::vec2(kWidth, kHeight));
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // With the triangle (0,0), (4,0), (0,4) and the centre (0.5, 0.5): wa = (12.25 -
                // 0.25) / 16 = 0.75, wb = (0.25 + 1.75) / 16 = 0.125, and wc is the remaining
                // 0.125.
                const float wa = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                const float wb = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                const float wc = 1.0f - wa - wb;
                // One negative weight means the centre lies beyond the edge opposite that corner.
                // A weight of zero, on the edge itself, counts as inside.
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) {
                    continue;
                }
                Engine::Color source = corner[0].Color.ToColor();
                // Without a texture, or once its pixels can't be read, the triangle is painted in
                // its plain vertex colour.
                if (command.Texture != nullptr && command.Texture->IsReadable()) {
                    const glm::vec2 uv = corner[0].Uv * wa + corner[1].Uv * wb + corner[2].Uv * wc;
                    const Engine::Texture& t = *command.Texture;
                    // The cast drops the fraction, which picks the nearest texel: u = 0.55 in a
                    // page 8 wide is 4.4, so column 4.
                    const Engine::Color texel =
                        t.GetPixel(static_cast<int>(uv.x * static_cast<float>(t.Width())),
                                   static_cast<int>(uv.y * static_cast<float>(t.Height())));
                    source = {source.r * texel.r, source.g * texel.g, source.b * texel.b, source.a * texel.a};
                }
                Engine::Color& target = _pixels[static_cast<std::size_t>(y * kWidth + x)];
                switch (command.Blend) {
                    case Engine::BlendMode::Opaque:
                        target = {source.r, source.g, source.b, 1.0f};
                        break;
                    case Engine::BlendMode::Transparent:
                        // Moves the target towards the source by the source's alpha: 0.2 under 1.0
                        // at alpha 0.5 becomes 0.6.
                        target = {target.r + (source.r - target.r) * source.a,
                                  target.g + (source.g - target.g) * source.a,
                                  target.b + (source.b - target.b) * source.a, 1.0f};
                        break;
                    case Engine::BlendMode::Additive:
                        // Adds light and stops at full: 0.8 plus 0.6 * 0.5 would be 1.1 and is
                        // held at 1.0.
                        target = {std::min(1.0f, target.r + source.r * source.a),
                                  std::min(1.0f, target.g + source.g * source.a),
                                  std::min(1.0f, target.b + source.b * source.a), 1.0f};
                        break;
                }
            }
        }
    }

    std::vector<Engine::Color> _pixels;
};

// The real game at the window's size, drawn as a frame is: the scene, then the UI, in DejaVu Sans.
// Setting LAMPLIGHT_TEST_PICTURES to a folder also writes each picture there as a PNG, to look at.
class SdlFontDrawing : public ::testing::Test {
  protected:
    // The font is installed before the harness is made, so the game has it from its first step. A
    // failed ASSERT here makes gtest skip the test body but still run TearDown, where resetting
    // empty pointers does nothing.
    void SetUp() override {
        Engine::Screen::SetSize(kWidth, kHeight);
        _font = SdlFont::Open({SdlFont::kDefaultPath, "the default font"});
        ASSERT_NE(_font, nullptr);
        _font->Install();
        _game = std::make_unique<Testing::Harness>();
    }
    // The game goes before the font it draws with. The screen size is global, so it is put back
    // for the tests that follow in the same process.
    void TearDown() override {
        _game.reset();
        _font.reset();
        Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
    }

    // `name` is used only for the PNG's file name. The list stays in _list afterwards for
    // GlyphTriangles and the triangle counts.
    Picture Draw(const char* name) {
        _list.Clear(Engine::Camera::Main()->BackgroundColor());
        _scene.Build(*Engine::Camera::Main(), _list);
        // Taken between the two builders, so whatever TriangleCount() has beyond it belongs to the
        // UI.
        _sceneTriangles = _list.TriangleCount();
        Engine::CanvasDrawListBuilder::Build(_list);
        Picture picture(_list);
        if (const char* folder = std::getenv("LAMPLIGHT_TEST_PICTURES");
            folder != nullptr && *folder != '\0') {
            picture.SavePng(std::filesystem::path(folder) / (std::string(name) + ".png"));
        }
        return picture;
    }

    // Triangles drawn from the font's pages, in the colour given (any, without one) and starting in
    // the screen rectangle given (anywhere, without one).
    int GlyphTriangles(std::optional<Engine::Color32> color,
                       Engine::Rect within = {0, 0, static_cast<float>(kWidth),
                                              static_cast<float>(kHeight)}) const {
        int count = 0;
        for (const Engine::DrawCommand& command : _list.Commands()) {
            bool fromFont = false;
            // A page is recognised by its address, so a command counts only if it points at one of
            // this font's own textures.
            for (int page = 0; page < _font->PageCount(); ++page) {
                fromFont = fromFont || command.Texture == &_font->Page(page);
            }
            for (std::uint32_t v = command.FirstVertex;
                 fromFont && v < command.FirstVertex + command.VertexCount; v += 3) {
                const Engine::DrawVertex& corner = _list.Vertices()[v];
                // Only a triangle's first corner is tested for colour and place. A glyph's
                // rectangle is two triangles, which is why the tests write their limits as 2 * the
                // number of glyphs.
                count += (!color || corner.Color == *color) && within.Contains(corner.Position) ? 1 : 0;
            }
        }
        return count;
    }

    std::unique_ptr<SdlFont> _font;
    std::unique_ptr<Testing::Harness> _game;
    Engine::DrawList _list;
    Engine::SceneDrawListBuilder _scene;
    std::size_t _sceneTriangles = 0;
};

// Only steps the game and never calls Load(), so the scene adds no triangles and the white glyphs
// have to come from the UI.
TEST_F(SdlFontDrawing, TheLoadingWindowIsDrawnWhileTheGameLoads) {
    _game->Step(3);
    Draw("loading");
    EXPECT_EQ(_sceneTriangles, 0u) << "no level yet";
    EXPECT_GT(GlyphTriangles(Engine::Color32(255, 255, 255, 255)), 0);
}

TEST_F(SdlFontDrawing, TheHudAndTheHouseCountsAreDrawnInTheFont) {
    ASSERT_TRUE(_game->Load());
    _game->Step(30);
    const Picture picture = Draw("level1-hud");
    EXPECT_GT(_list.TriangleCount(), _sceneTriangles) << "the UI comes after the scene";
    // The houses' counts start with their number in gold, the rest in white.
    EXPECT_GE(GlyphTriangles(Engine::Color32(0xFF, 0xBD, 0x1B, 255)), 2);
    EXPECT_GE(GlyphTriangles(Engine::Color32(255, 255, 255, 255)), 2 * 5) << "at least the level's title";
    // The triangle count shows that gold text is in the list; this shows that some of it is still
    // visible once everything after it has been painted.
    EXPECT_TRUE(picture.Shows({1.0f, 0xBD / 255.0f, 0x1B / 255.0f}, 0, 0, kWidth, kHeight))
        << "a gold count on the map";
}

TEST_F(SdlFontDrawing, TheResultWindowsAreDrawnOverTheLevel) {
    struct Case {
        Game::Model::SwipeType Swipe;  // at the first junction: forward wins level 1, right loses it
        const char* Picture;
    };
    for (const Case& c : {Case{Game::Model::SwipeType::Forward, "level1-complete"},
                          Case{Game::Model::SwipeType::Right, "level1-failed"}}) {
        SCOPED_TRACE(c.Picture);
        // Assigning the new harness directly would build it while the old one still lived.
        _game.reset();  // one game at a time
        _game = std::make_unique<Testing::Harness>();
        ASSERT_TRUE(_game->Load());
        ASSERT_TRUE(_game->WaitForJunction());
        _game->Swipe(c.Swipe);
        // Stops as soon as either window has opened. The limit of 3600 steps makes a swipe that
        // opens nothing fail the test instead of hanging it.
        ASSERT_TRUE(_game->StepUntil(
            [&] {
                return !_game->Screens().CompleteOpenedAt.empty() || !_game->Screens().FailedOpenedAt.empty();
            },
            60 * 60));
        _game->Step(90);  // the window's opening animation
        // The returned picture is not needed, but the call refills _list for the count below. That
        // count looks at x from 60 to 480 and y from 400 to 770, and wants 24 triangles, the worth
        // of twelve glyphs.
        Draw(c.Picture);
        // The window's title and its button's label, in the middle of the screen over the level.
        EXPECT_GE(GlyphTriangles(std::nullopt, {60, 400, 420, 370}), 2 * 12);
    }
}

TEST_F(SdlFontDrawing, TheLevelCompleteWindowFirstOpensWithEveryGlyphAndPictureReady) {
    // Loading rasterises every glyph the windows show and uploads their pictures, so the frames of a
    // window's first appearance (its opening animation included) only draw. Level 1 is played as a
    // new player sees it, every frame drawn, and won.
    _game.reset();
    std::string error;
    // Made before the game loads: the renderer loading prepares pictures for.
    const std::unique_ptr<SdlWindow> screen = SdlWindow::OpenHeadless(kWidth, kHeight, error);
    ASSERT_NE(screen, nullptr) << error;
    _game = std::make_unique<Testing::Harness>();
    const auto drawn = [&](const std::function<bool()>& done) {
        return [&, done] {
            _list.Clear(Engine::Camera::Main()->BackgroundColor());
            _scene.Build(*Engine::Camera::Main(), _list);
            Engine::CanvasDrawListBuilder::Build(_list);
            screen->Renderer().Draw(_list);
            return done();
        };
    };
    ASSERT_TRUE(_game->Load());
    ASSERT_TRUE(_game->StepUntil(drawn([&] { return _game->AtJunction(); }), 60 * 60));
    _game->Swipe(Game::Model::SwipeType::Forward);
    ASSERT_TRUE(_game->StepUntil(drawn([&] { return !_game->Screens().CompleteOpenedAt.empty(); }), 60 * 60));
    const int rasterised = _font->RasterisedCount();
    const std::size_t uploaded = screen->Renderer().CachedTextures();
    int frames = 0;
    _game->StepUntil(drawn([&] { return ++frames == 60; }), 60);
    EXPECT_EQ(_font->RasterisedCount(), rasterised) << "no glyph made while the window opens";
    EXPECT_EQ(screen->Renderer().CachedTextures(), uploaded) << "no picture uploaded for the first time";
    EXPECT_GE(GlyphTriangles(std::nullopt, {60, 400, 420, 370}), 2 * 12) << "the window's texts are drawn";
    _game.reset();  // before its renderer goes
}

}  // namespace
}  // namespace Platform
