/*
 * Checks what the canvas drawing code emits, by building real canvases and reading the resulting
 * vertices back as triangles. A test arranges objects under a canvas, Draw rebuilds a draw list
 * from the scene, and the expected rectangles, texture coordinates, colours and order are worked
 * out by hand from the screen size. Text goes through a glyph source with predictable boxes that
 * also logs its requests, so tests can check which pixel sizes are asked for. The later fixture
 * adds a recording renderer and a hidden window to check what is prepared before anything is
 * shown. A change of screen size has to be followed by a canvas refresh before drawing, as no
 * frame is run here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/UI/CanvasDrawListBuilder.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/GlyphSource.h"
#include "engine/UI/Image.h"
#include "engine/UI/Slider.h"
#include "engine/UI/TextLabel.h"
#include "tests/engine/UiTestSupport.h"

namespace Engine::Testing {
namespace {

// Glyphs anyone can work out: at pixel size P every glyph but the space stands 1 pixel right of the
// pen and 2 below the baseline, P / 2 - 2 wide and P tall, and sits in column (codepoint % 16) of a
// 16 × 16 grid of the atlas.
class FakeGlyphSource final : public GlyphSource {
  public:
    // The atlas has one texel for each cell of the grid. Tests compare its address and the texture
    // coordinates, so its contents do not matter.
    FakeGlyphSource() : _atlas(Texture::Create(16, 16, Color::White())) {}

    // Requests are logged before the space is singled out, so spaces that reach this source show
    // up in the log too. At size 20 a glyph advances the pen by 10 and has the box (1, -2, 8, 20);
    // at size 15 it advances by 7.5 and has the box (1, -2, 5.5, 15).
    std::optional<Glyph> GetGlyph(char32_t codepoint, int pixelSize) override {
        Requests.emplace_back(codepoint, pixelSize);
        Glyph glyph;
        glyph.Advance = static_cast<float>(pixelSize) * 0.5f;
        // A space moves the pen but gets no atlas, texture coordinates or box, which is why tests
        // count no triangles for it.
        if (codepoint == U' ') {
            return glyph;
        }
        const auto size = static_cast<float>(pixelSize);
        glyph.Atlas = _atlas.get();
        // '5' is codepoint 53, and 53 % 16 = 5, so its cell starts at u = 5/16. Characters 16
        // apart share a cell; the texts checked by texture coordinates avoid such pairs.
        glyph.Uv = {static_cast<float>(codepoint % 16) / 16.0f, 0.0f, 1.0f / 16.0f, 1.0f / 16.0f};
        glyph.Box = {1.0f, -2.0f, size * 0.5f - 2.0f, size};
        return glyph;
    }
    const Texture* Atlas() const { return _atlas.get(); }

    // In the order of the calls and with repeats kept, so tests can check both the sequence and
    // that nothing was asked for twice. It grows over a whole test unless the test clears it.
    std::vector<std::pair<char32_t, int>> Requests;

  private:
    std::unique_ptr<Texture> _atlas;
};

// A copy of the corners together with the state of the command they came from, so a test can check
// one triangle without knowing how the builder grouped triangles into commands.
struct Triangle {
    glm::vec2 Position[3];
    glm::vec2 Uv[3];
    Color32 Color;  // of the first corner (a quad's corners share it)
    const Texture* Image;
    BlendMode Blend;
};

// Flattens the list in drawing order, which lets tests read paint order from the index. The
// vertices are taken three at a time without an index buffer, so a command's vertex count has to
// be a multiple of 3. With quads, the one numbered n starts at triangle 2n.
std::vector<Triangle> TrianglesOf(const DrawList& list) {
    std::vector<Triangle> triangles;
    for (const DrawCommand& command : list.Commands()) {
        for (std::uint32_t v = command.FirstVertex; v < command.FirstVertex + command.VertexCount; v += 3) {
            Triangle triangle{};
            for (int k = 0; k < 3; ++k) {
                triangle.Position[k] = list.Vertices()[v + static_cast<std::uint32_t>(k)].Position;
                triangle.Uv[k] = list.Vertices()[v + static_cast<std::uint32_t>(k)].Uv;
            }
            triangle.Color = list.Vertices()[v].Color;
            triangle.Image = command.Texture;
            triangle.Blend = command.Blend;
            triangles.push_back(triangle);
        }
    }
    return triangles;
}

// The rectangle a quad (two triangles: bottom-left, top-left, top-right; bottom-left, top-right,
// bottom-right) covers.
Rect QuadRect(const Triangle& first) {
    // Corner 0 is the bottom left and corner 2 the top right, so this holds for the first triangle
    // of a quad, the one at an even index. The second triangle ends at the bottom right and would
    // give a height of 0.
    return {first.Position[0].x, first.Position[0].y, first.Position[2].x - first.Position[0].x,
            first.Position[2].y - first.Position[0].y};
}

class UiCanvasDrawing : public UiTest {
  protected:
    // The glyph source is made active before any test adds a label, and the canvas is built last,
    // on the screen the base fixture has set up.
    void SetUp() override {
        UiTest::SetUp();
        GlyphSource::SetActive(&_glyphs);
        _canvas = MakeCanvas("UI");
    }
    // The active source points at a member of this fixture, so it is unset before the base class
    // cleans up and before the member is destroyed.
    void TearDown() override {
        GlyphSource::SetActive(nullptr);
        UiTest::TearDown();
    }

    // Clearing first keeps an earlier picture out of the result, so a test may change something
    // and draw again. The triangles are copies and stay valid when the list is rebuilt.
    std::vector<Triangle> Draw() {
        _list.Clear(Color::Black());
        CanvasDrawListBuilder::Build(_list);
        return TrianglesOf(_list);
    }

    // The anchored position is the offset of the image's centre from the centre of its parent, in
    // canvas units, as the expected rectangles show: (200, 0) on the reference screen puts the
    // centre at (821, 1344).
    Image* MakeImage(const std::string& name, Transform* parent, glm::vec2 anchored, glm::vec2 size,
                     Color color = Color::White()) {
        auto* image = MakeRect(name, parent, anchored, size)->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    FakeGlyphSource _glyphs;
    Canvas* _canvas = nullptr;
    DrawList _list;
};

// The reference screen is 1242 × 2688, so the overlay canvas is 1 pixel per unit and its centre is
// at (621, 1344).
TEST_F(UiCanvasDrawing, AnImageIsAQuadOverItsRectangleInItsColourAndSprite) {
    // 100 × 50 around (621, 1344) starts at 621 - 50 = 571 and 1344 - 25 = 1319. The next image,
    // 40 × 40 around (821, 1344), starts at (801, 1324).
    MakeImage("Plain", &_canvas->GetTransform(), {0, 0}, {100, 50}, {1, 0, 0, 1});
    auto texture = Texture::Create(200, 100);
    auto sprite = Sprite::Create(*texture, {50, 25, 100, 50});
    Image* pictured = MakeImage("Pictured", &_canvas->GetTransform(), {200, 0}, {40, 40}, {1, 1, 1, 0.5f});
    pictured->SetSprite(sprite.get());

    const std::vector<Triangle> triangles = Draw();
    ASSERT_EQ(triangles.size(), 4u);
    const Triangle& plain = triangles[0];
    ExpectNear(QuadRect(plain), {571, 1319, 100, 50});
    // The last corner of the second triangle is the bottom right, which QuadRect does not look at:
    // 571 + 100 = 671, at the height of the bottom edge.
    ExpectNear(triangles[1].Position[2], {671, 1319});
    EXPECT_EQ(plain.Color, Color32(255, 0, 0, 255));
    EXPECT_EQ(plain.Image, nullptr);
    EXPECT_EQ(plain.Blend, BlendMode::Opaque) << "an opaque plain colour needs no blending";

    const Triangle& picture = triangles[2];
    ExpectNear(QuadRect(picture), {801, 1324, 40, 40});
    EXPECT_EQ(picture.Image, texture.get());
    EXPECT_EQ(picture.Blend, BlendMode::Transparent);
    // Half alpha is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(picture.Color, Color32(255, 255, 255, 128));
    // The sprite's pixels 50 to 150 of 200 across and 25 to 75 of 100 up both become 0.25 to 0.75
    // of the texture.
    ExpectNear(picture.Uv[0], {0.25f, 0.25f});
    ExpectNear(picture.Uv[2], {0.75f, 0.75f});
}

TEST_F(UiCanvasDrawing, TheOverlayIsScaledFromItsReferenceResolution) {
    // Half the reference size each way gives a scale of 0.5 and a centre at (310.5, 672). The
    // offset of 100 units becomes 50 pixels, so the 50 × 25 pixel quad is centred on (360.5, 672)
    // and starts at (335.5, 659.5).
    Screen::SetSize(621, 1344);
    _canvas->Refresh();
    MakeImage("Plain", &_canvas->GetTransform(), {100, 0}, {100, 50});
    const std::vector<Triangle> triangles = Draw();
    ASSERT_EQ(triangles.size(), 2u);
    ExpectNear(QuadRect(triangles[0]), {335.5f, 659.5f, 50, 25});
}

TEST_F(UiCanvasDrawing, PreserveAspectKeepsTheSpriteProportionsInsideTheRectangle) {
    auto texture = Texture::Create(200, 100);
    auto sprite = Sprite::Create(*texture, {0, 0, 200, 100});
    Image* image = MakeImage("Wide", &_canvas->GetTransform(), {0, 0}, {100, 100});
    image->SetSprite(sprite.get());
    image->SetPreserveAspect(true);
    const std::vector<Triangle> triangles = Draw();
    ASSERT_EQ(triangles.size(), 2u);
    // A 2:1 sprite in a 100 × 100 square is limited by the width, so it is 50 tall. The spare 50
    // is split above and below: the square starts at y 1294, the picture at 1319.
    ExpectNear(QuadRect(triangles[0]), {571, 1319, 100, 50});
}

TEST_F(UiCanvasDrawing, ASlicedImageKeepsItsBorderAndStretchesItsMiddle) {
    auto texture = Texture::Create(40, 40);
    // The last argument is a border of 10 pixels on each side. On a 40 pixel texture that is a
    // quarter, hence the cuts at 0.25 and 0.75 in the texture coordinates below.
    auto sprite = Sprite::Create(*texture, {0, 0, 40, 40}, {0.5f, 0.5f}, 100, {10, 10, 10, 10});
    Image* image = MakeImage("Plate", &_canvas->GetTransform(), {0, 0}, {200, 100});
    image->SetSprite(sprite.get());
    image->SetType(Image::Type::Sliced);
    const std::vector<Triangle> triangles = Draw();
    // Nine quads of two triangles. The corner quads are the first and the ninth and the middle is
    // the fifth, so they start at triangles 0, 16 and 8.
    ASSERT_EQ(triangles.size(), 18u);
    ExpectNear(QuadRect(triangles[0]), {521, 1294, 10, 10});  // bottom-left corner
    ExpectNear(triangles[0].Uv[2], {0.25f, 0.25f});
    // The rectangle runs from (521, 1294) to (721, 1394). Taking 10 off every side leaves 180 × 80
    // for the middle, while the corners keep their 10 × 10 size however large the image is.
    ExpectNear(QuadRect(triangles[8]), {531, 1304, 180, 80});  // the middle
    ExpectNear(triangles[8].Uv[0], {0.25f, 0.25f});
    ExpectNear(triangles[8].Uv[2], {0.75f, 0.75f});
    ExpectNear(QuadRect(triangles[16]), {711, 1384, 10, 10});  // top-right corner
}

TEST_F(UiCanvasDrawing, ALinearFillShowsItsShareFromItsOrigin) {
    Image* image = MakeImage("Bar", &_canvas->GetTransform(), {0, 0}, {100, 40});
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    // For a horizontal fill, origin 1 is the right edge: a quarter of 100 is 25, so the quad
    // starts at 671 - 25 = 646. The texture coordinates are cut by the same share and start at
    // 0.75, so a picture would be uncovered and not squeezed.
    image->SetFillOrigin(1);
    image->SetFillAmount(0.25f);
    std::vector<Triangle> triangles = Draw();
    ASSERT_EQ(triangles.size(), 2u);
    ExpectNear(QuadRect(triangles[0]), {646, 1324, 25, 40});  // the right quarter
    ExpectNear(triangles[0].Uv[0], {0.75f, 0.0f});

    // The same image is switched over to check that a second drawing follows the new settings. For
    // a vertical fill origin 0 is the bottom edge, and half of 40 is 20.
    image->SetFillMethod(Image::FillMethod::Vertical);
    image->SetFillOrigin(0);
    image->SetFillAmount(0.5f);
    triangles = Draw();
    ASSERT_EQ(triangles.size(), 2u);
    ExpectNear(QuadRect(triangles[0]), {571, 1324, 100, 20});  // the bottom half
}

// One setting of a radial fill and the shape it should give. Two neighbouring points of the
// outline and the centre make one triangle, so the number of points less one is the number of
// triangles; an empty outline means that nothing is drawn.
struct RadialCase {
    float Amount;
    int Origin;
    bool Clockwise;
    // The outline of the fan after the centre: where it starts on the edge, every corner it turns at,
    // and where it ends, in the image's square from (-1, -1) to (1, 1).
    std::vector<glm::vec2> Outline;
};

TEST_F(UiCanvasDrawing, ARadialFillIsAFanFromTheCentreAlongTheOutline) {
    // Origins 0, 1 and 2 start at the middle of the bottom, right and top edges. The full turn
    // needs five triangles, not four, because it starts and ends in the middle of an edge, and
    // that edge is split in two. The eighth gives a single triangle, with no empty one after the
    // corner.
    const RadialCase cases[] = {
        {0.0f, 0, true, {}},
        {0.25f, 0, true, {{0, -1}, {-1, -1}, {-1, 0}}},  // from the bottom towards the left
        {0.25f, 1, false, {{1, 0}, {1, 1}, {0, 1}}},     // from the right, anticlockwise to the top
        {0.125f, 2, true, {{0, 1}, {1, 1}}},             // an eighth ends on the corner
        {1.0f, 0, true, {{0, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {0, -1}}},
    };
    auto texture = Texture::Create(64, 64);
    auto sprite = Sprite::Create(*texture, {0, 0, 64, 64});
    // 200 × 100 centred on the screen: the square's (x, y) is at (621 + 100 x, 1344 + 50 y).
    Image* image = MakeImage("Circle", &_canvas->GetTransform(), {0, 0}, {200, 100}, {0.2f, 0.4f, 0.6f, 1});
    image->SetSprite(sprite.get());
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    for (const RadialCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << c.Amount << " origin " << c.Origin);
        image->SetFillAmount(c.Amount);
        image->SetFillOrigin(c.Origin);
        image->SetFillClockwise(c.Clockwise);
        const std::vector<Triangle> triangles = Draw();
        // This has to stop the test on a mismatch, since the loop below reads the outline at i and
        // i + 1 for every triangle.
        ASSERT_EQ(triangles.size(), c.Outline.empty() ? 0u : c.Outline.size() - 1);
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            const Triangle& t = triangles[i];
            ExpectNear(t.Position[0], {621, 1344});
            ExpectNear(t.Uv[0], {0.5f, 0.5f});
            ExpectNear(t.Position[1], glm::vec2(621, 1344) + c.Outline[i] * glm::vec2(100, 50));
            ExpectNear(t.Position[2], glm::vec2(621, 1344) + c.Outline[i + 1] * glm::vec2(100, 50));
            // The square's range from -1 to 1 maps to texture coordinates from 0 to 1: the corner
            // (-1, -1) is (0, 0) and the bottom middle (0, -1) is (0.5, 0).
            ExpectNear(t.Uv[2], (c.Outline[i + 1] + 1.0f) * 0.5f);
            EXPECT_EQ(t.Color, Color32(51, 102, 153, 255));
            EXPECT_EQ(t.Image, texture.get());
        }
    }
}

TEST_F(UiCanvasDrawing, ASliderDrawsAsItsImagesWithTheFillAtItsValue) {
    // The bar is an image that also carries the slider, and the fill is its child. Parents are
    // drawn before their children, so the bar's quad comes first and the fill is painted over it.
    Image* back = MakeImage("Slider", &_canvas->GetTransform(), {0, 0}, {400, 40}, {0, 0, 0, 1});
    GameObject* fill = MakeRect("Fill", &back->GetTransform());
    fill->AddComponent<Image>()->SetColor({1, 1, 0, 1});
    // With no size delta the fill adds nothing to the span the slider gives it, so at 0.25 it is
    // exactly 0.25 × 400 = 100 wide and as tall as the bar.
    RectOf(fill).SetSizeDelta({0, 0});
    auto* slider = back->GetGameObject().AddComponent<Slider>();
    slider->SetFillRect(&RectOf(fill));
    slider->SetValue(0.25f);
    const std::vector<Triangle> triangles = Draw();
    ASSERT_EQ(triangles.size(), 4u);
    ExpectNear(QuadRect(triangles[0]), {421, 1324, 400, 40});  // the bar first
    ExpectNear(QuadRect(triangles[2]), {421, 1324, 100, 40});  // then its fill, a quarter long
    EXPECT_EQ(triangles[2].Color, Color32(255, 255, 0, 255));
}

TEST_F(UiCanvasDrawing, ARichTextLabelDrawsAGlyphPerCharacterInItsRunsColours) {
    // Fixed metrics at font size 20: 10 units a character, lines 24 tall, the baseline 20 below the
    // line's top. "5/12" is 40 wide: centred in 200 × 60 its line's box is x -20..20, y -12..12, so
    // the baseline is at y -8, screen (601, 1336).
    auto* label = MakeRect("Count", &_canvas->GetTransform(), {0, 0}, {200, 60})->AddComponent<TextLabel>();
    label->SetFontSize(20);
    label->SetColor({1, 1, 1, 1});
    // The tags choose the colour but take no room and ask for no glyphs: four characters are drawn
    // and four requests are logged. The text after the closing tag returns to the label's own
    // colour.
    label->SetText("<color=#FFBD1B>5</color>/12");
    const std::vector<Triangle> triangles = Draw();
    ASSERT_EQ(triangles.size(), 8u);
    const Color32 gold(0xFF, 0xBD, 0x1B, 255);
    const Color32 white(255, 255, 255, 255);
    const char32_t text[] = {U'5', U'/', U'1', U'2'};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "glyph " << i);
        const Triangle& quad = triangles[static_cast<std::size_t>(2 * i)];
        // The glyph box (1, -2, 8, 20) from the pen on the baseline.
        ExpectNear(QuadRect(quad), {601.0f + 10.0f * static_cast<float>(i) + 1.0f, 1334, 8, 20});
        EXPECT_EQ(quad.Color, i == 0 ? gold : white);
        EXPECT_EQ(quad.Image, _glyphs.Atlas());
        EXPECT_EQ(quad.Blend, BlendMode::Transparent);
        ExpectNear(quad.Uv[0], {static_cast<float>(text[i] % 16) / 16.0f, 0.0f});
        // The slash is codepoint 47, in the last column (47 % 16 = 15), so its right edge is
        // exactly at 1.
        ExpectNear(quad.Uv[2], {static_cast<float>(text[i] % 16 + 1) / 16.0f, 1.0f / 16.0f});
    }
    ASSERT_EQ(_glyphs.Requests.size(), 4u);
    EXPECT_EQ(_glyphs.Requests[0], std::make_pair(U'5', 20)) << "the font size at 1 pixel per unit";
}

TEST_F(UiCanvasDrawing, ALabelWhoseTextChangesDrawsOnlyItsNewText) {
    // One label is kept for all the cases, which go from longer to shorter texts and back, so
    // glyphs, colours or lines left over from the text before would break the counts.
    auto* label = MakeRect("Count", &_canvas->GetTransform(), {0, 0}, {60, 60})->AddComponent<TextLabel>();
    label->SetFontSize(20);
    struct Case {
        const char* Text;
        std::size_t Glyphs;
        std::size_t Gold;  // glyphs in the run's colour
        int Lines;
    };
    const Case cases[] = {
        {"<color=#FFBD1B>10</color>/12", 5, 2, 1},
        {"<color=#FFBD1B>3</color>", 1, 1, 1},
        {"one two three", 11, 0, 3},  // wrapped at 60 units: six characters a line
        {"<color=#FFBD1B>7</color>/4", 3, 1, 1},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        label->SetText(c.Text);
        const std::vector<Triangle> triangles = Draw();
        ASSERT_EQ(triangles.size(), 2 * c.Glyphs);
        std::size_t gold = 0;
        for (const Triangle& t : triangles) {
            // Triangles are counted here, two to a glyph, hence the doubled number in the check
            // after the loop.
            gold += t.Color == Color32(0xFF, 0xBD, 0x1B, 255) ? 1 : 0;
        }
        EXPECT_EQ(gold, 2 * c.Gold);
        EXPECT_EQ(label->LineCount(), c.Lines);
    }
}

TEST_F(UiCanvasDrawing, LabelsAskForGlyphsAtTheirSizeOnTheScreenAndSkipSpaces) {
    Screen::SetSize(621, 1344);
    _canvas->Refresh();
    auto* label = MakeRect("Title", &_canvas->GetTransform(), {0, 0}, {400, 60})->AddComponent<TextLabel>();
    label->SetFontSize(30);
    // Three characters of 15 units are 45 units, or 22.5 pixels, so the centred line starts at
    // 310.5 - 11.25 = 299.25. The line is 36 units tall with its baseline 30 below the top, which
    // puts the baseline 12 units, or 6 pixels, under the centre at 672 - 6 = 666.
    label->SetText("a b");
    const std::vector<Triangle> triangles = Draw();
    EXPECT_EQ(triangles.size(), 4u) << "two glyphs; the space has no picture";
    ASSERT_FALSE(_glyphs.Requests.empty());
    EXPECT_EQ(_glyphs.Requests[0].second, 15) << "30 units at half a pixel per unit";
    // The pen of "a" lands at (299.25, 666) and is put on the pixel (299, 666); its glyph of 15
    // pixels is drawn one to one from there. "b" is 15 pixels further on.
    ExpectNear(QuadRect(triangles[0]), {300, 664, 5.5f, 15});
    ExpectNear(QuadRect(triangles[2]), {315, 664, 5.5f, 15});
}

// Runs the same window at rest and at three other scales. The requested size has to stay at 30 ×
// 0.5 = 15 in all of them, while the quads on the screen follow the window's scale.
TEST_F(UiCanvasDrawing, AScaledWindowDrawsItsLabelsFromTheGlyphsOfTheirSizeAtRest) {
    // A window popping open scales its labels on the screen; their glyphs stay those of the label's
    // size on the canvas (15 pixels), drawn scaled, so no frame of the animation needs new ones.
    struct Case {
        float Scale;
        float GlyphWidth;  // on the screen: the 5.5 pixels of a 15-pixel glyph, scaled
        float GlyphHeight;
    };
    for (const Case& c : {Case{1.0f, 5.5f, 15.0f}, Case{0.5f, 2.75f, 7.5f}, Case{0.8f, 4.4f, 12.0f},
                          Case{1.1f, 6.05f, 16.5f}}) {
        SCOPED_TRACE(c.Scale);
        // Each case starts from an empty scene, so that the windows of earlier cases are not drawn
        // as well. The canvas goes with the scene and has to be made again before it is used.
        Scene::Active().Clear();
        _canvas = MakeCanvas("UI");
        Screen::SetSize(621, 1344);
        _canvas->Refresh();
        GameObject* window = MakeRect("Window", &_canvas->GetTransform(), {0, 0}, {400, 300});
        window->GetTransform().SetLocalScale(glm::vec3(c.Scale));
        auto* label =
            MakeRect("Title", &window->GetTransform(), {0, 0}, {400, 60})->AddComponent<TextLabel>();
        label->SetFontSize(30);
        label->SetText("ab");
        // Emptied after the label is set up, so the two requests counted below come from the
        // drawing.
        _glyphs.Requests.clear();
        const std::vector<Triangle> triangles = Draw();
        ASSERT_EQ(triangles.size(), 4u);
        ASSERT_EQ(_glyphs.Requests.size(), 2u);
        for (const auto& [codepoint, pixelSize] : _glyphs.Requests) {
            EXPECT_EQ(pixelSize, 15) << "the label's size on its canvas, whatever the window's scale";
        }
        const Rect first = QuadRect(triangles[0]);
        EXPECT_NEAR(first.Width, c.GlyphWidth, 1e-3f);
        EXPECT_NEAR(first.Height, c.GlyphHeight, 1e-3f);
        // The second glyph follows the first by its advance (15 units, 7.5 pixels), scaled as well;
        // at rest both stand on whole pixels.
        EXPECT_NEAR(QuadRect(triangles[2]).X - first.X, 7.5f * c.Scale, c.Scale == 1.0f ? 0.5f : 1e-3f);
    }
}

TEST_F(UiCanvasDrawing, WithoutAGlyphSourceLabelsDrawNothingButImagesStillDo) {
    // Replaces the source that SetUp made active. The two triangles left are the plate's quad; the
    // label adds none and does not stop the rest from being drawn.
    GlyphSource::SetActive(nullptr);
    MakeImage("Plate", &_canvas->GetTransform(), {0, 0}, {100, 50});
    MakeRect("Text", &_canvas->GetTransform())->AddComponent<TextLabel>()->SetText("Level 1");
    EXPECT_EQ(Draw().size(), 2u);
}

TEST_F(UiCanvasDrawing, DrawsInHierarchyOrderAndSkipsWhatCannotBeSeen) {
    Transform& root = _canvas->GetTransform();
    Image* parent = MakeImage("Parent", &root, {0, 0}, {300, 300}, {1, 0, 0, 1});
    MakeImage("Child", &parent->GetTransform(), {0, 0}, {10, 10}, {0, 1, 0, 1});
    MakeImage("Sibling", &root, {0, 0}, {20, 20}, {0, 0, 1, 1});
    // Four of the images made here should be visible: Parent, Child, Sibling and Half. The others
    // cover the ways to drop out: an inactive object, a disabled component, zero alpha, a place
    // beyond the right edge (621 + 2000 against a width of 1242) and a group faded to nothing.
    MakeImage("Inactive", &root, {0, 0}, {20, 20})->GetGameObject().SetActive(false);
    MakeImage("Disabled", &root, {0, 0}, {20, 20})->SetEnabled(false);
    MakeImage("Invisible", &root, {0, 0}, {20, 20}, {1, 1, 1, 0});
    MakeImage("OffScreen", &root, {2000, 0}, {20, 20});
    Image* faded = MakeImage("Faded", &root, {0, 0}, {20, 20});
    faded->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    // This image is opaque itself and disappears through the group on its parent, so a group's
    // alpha has to reach the children and not just its own object.
    MakeImage("UnderFaded", &faded->GetTransform(), {0, 0}, {20, 20});
    Image* half = MakeImage("Half", &root, {0, 0}, {20, 20});
    half->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);

    const std::vector<Triangle> triangles = Draw();
    ASSERT_EQ(triangles.size(), 8u);
    EXPECT_EQ(triangles[0].Color, Color32(255, 0, 0, 255)) << "the parent";
    EXPECT_EQ(triangles[2].Color, Color32(0, 255, 0, 255)) << "then its child";
    EXPECT_EQ(triangles[4].Color, Color32(0, 0, 255, 255)) << "then the next sibling";
    EXPECT_EQ(triangles[6].Color, Color32(255, 255, 255, 128)) << "the group's alpha applies";
    // The image's own colour is opaque; it is the group's 0.5 that makes it need blending, so the
    // blend mode has to be chosen after the alphas are combined.
    EXPECT_EQ(triangles[6].Blend, BlendMode::Transparent);
}

TEST_F(UiCanvasDrawing, WorldSpaceCanvasesComeFirstSeenByTheCameraThenOverlaysBySortOrder) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    // The orthographic size is half the height of the view, so 10 world units fill 2688 pixels.
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(5.0f);  // 268.8 pixels per world unit

    // The canvases are deliberately created in another order than the one they should be drawn in:
    // the overlay of order 5 exists before the world panel, which has to come first.
    Canvas* front = MakeCanvas("Front", 5);
    MakeImage("OnTop", &front->GetTransform(), {0, 0}, {10, 10}, {0, 0, 1, 1});
    MakeImage("Screen", &_canvas->GetTransform(), {0, 0}, {10, 10}, {0, 1, 0, 1});

    // A house's count panel: 200 × 60 units at a hundredth of a world unit each, at (1, 2, 0).
    GameObject* panel = GameObject::CreateWith<RectTransform>("Panel");
    auto* world = panel->AddComponent<Canvas>();
    world->SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectOf(panel).SetSizeDelta({200, 60});
    RectOf(panel).SetLocalScale(glm::vec3(0.01f));
    RectOf(panel).SetPosition({1, 2, 0});
    MakeImage("Plate", &world->GetTransform(), {0, 0}, {200, 60}, {1, 0, 0, 1});
    auto* count = MakeRect("Count", &world->GetTransform(), {0, 0}, {200, 60})->AddComponent<TextLabel>();
    count->SetFontSize(44);
    count->SetText("3");

    std::vector<Triangle> triangles = Draw();
    ASSERT_EQ(triangles.size(), 8u);
    // 2 × 0.6 world units around (1, 2): 537.6 × 161.28 pixels around (621 + 268.8, 1344 + 537.6).
    ExpectNear(QuadRect(triangles[0]), {621, 1800.96f, 537.6f, 161.28f}, 1e-2f);
    EXPECT_EQ(triangles[0].Color, Color32(255, 0, 0, 255));
    EXPECT_EQ(triangles[2].Image, _glyphs.Atlas()) << "the count's glyph";
    // The product is 118.272, and a glyph is asked for at a whole number of pixels. The overlays
    // have no labels, so the last request is the panel's.
    EXPECT_EQ(_glyphs.Requests.back(), std::make_pair(U'3', 118)) << "44 units × 0.01 × 268.8 pixels";
    EXPECT_EQ(triangles[4].Color, Color32(0, 255, 0, 255)) << "then the overlay of order 0";
    EXPECT_EQ(triangles[6].Color, Color32(0, 0, 255, 255)) << "then the overlay of order 5";

    // Behind the camera: not drawn.
    RectOf(panel).SetPosition({1, 2, -20});
    triangles = Draw();
    EXPECT_EQ(triangles.size(), 4u);
}

// A renderer that only records what it was asked to upload ahead.
class PreparingRenderer final : public Renderer {
  public:
    void Draw(const DrawList& /*list*/) override {}
    void Present() override {}
    void SetVSync(bool /*on*/) override {}
    // Keeps the address alone, repeats included, so a texture prepared twice is counted twice.
    void Prepare(const Texture& texture) override { Prepared.push_back(&texture); }

    std::size_t TimesPrepared(const Texture* texture) const {
        return static_cast<std::size_t>(std::count(Prepared.begin(), Prepared.end(), texture));
    }

    std::vector<const Texture*> Prepared;
};

// Starts with a hidden window on a half-size screen, so a font size of 30 means glyphs of 15
// pixels. Tests call Prepare and then look at the glyph log and at the renderer's list.
class UiCanvasPreparation : public UiCanvasDrawing {
  protected:
    void SetUp() override {
        UiCanvasDrawing::SetUp();
        ASSERT_EQ(Renderer::Active(), &_renderer) << "the first renderer made is the one prepared for";
        Screen::SetSize(621, 1344);
        _canvas->Refresh();
        // A hidden window, as windows wait before they first open: a picture and a label.
        _window = MakeRect("Window", &_canvas->GetTransform(), {0, 0}, {400, 300});
        _picture = Texture::Create(8, 8);
        _sprite = Sprite::Create(*_picture, {0, 0, 8, 8});
        MakeImage("Panel", &_window->GetTransform(), {0, 0}, {400, 300})->SetSprite(_sprite.get());
        _title = MakeRect("Title", &_window->GetTransform(), {0, 0}, {400, 60})->AddComponent<TextLabel>();
        _title->SetFontSize(30);
        _title->SetText("Go");
        // Hidden after its contents are complete, so the image and the label are found through an
        // inactive parent when Prepare runs.
        _window->SetActive(false);
    }

    // Picks out the requests of one size in the order they were made, so a test can check one size
    // without depending on how labels of different sizes are interleaved.
    std::vector<std::pair<char32_t, int>> RequestsAt(int pixelSize) const {
        std::vector<std::pair<char32_t, int>> at;
        std::copy_if(_glyphs.Requests.begin(), _glyphs.Requests.end(), std::back_inserter(at),
                     [&](const auto& request) { return request.second == pixelSize; });
        return at;
    }

    PreparingRenderer _renderer;
    GameObject* _window = nullptr;
    // Declared before the sprite cut from it, and so destroyed after it.
    std::unique_ptr<Texture> _picture;
    std::unique_ptr<Sprite> _sprite;
    TextLabel* _title = nullptr;
};

TEST_F(UiCanvasPreparation, HiddenLabelsGetTheirGlyphsAndImagesTheirUploadBeforeTheyAppear) {
    // A second label of the same size shares the characters made for the first.
    auto* button =
        MakeRect("Button", &_window->GetTransform(), {0, -100}, {200, 60})->AddComponent<TextLabel>();
    button->SetFontSize(30);
    button->SetText("Next");
    // The title comes first: its own "Go" and then the shared characters at 15 pixels. The button
    // has the same size, so it adds just the letters of "Next".
    CanvasDrawListBuilder::Prepare("0123");

    const std::vector<std::pair<char32_t, int>> expected = {{U'G', 15}, {U'o', 15}, {U'0', 15}, {U'1', 15},
                                                            {U'2', 15}, {U'3', 15}, {U'N', 15}, {U'e', 15},
                                                            {U'x', 15}, {U't', 15}};
    EXPECT_EQ(_glyphs.Requests, expected) << "each label's text, and the characters once per size";
    EXPECT_EQ(_renderer.TimesPrepared(_picture.get()), 1u);
    EXPECT_EQ(_renderer.TimesPrepared(_glyphs.Atlas()), 1u) << "the page once, after all its glyphs";

    _window->SetActive(true);
    // Leaves the requests of the drawing alone in the log. The window is now visible, and its
    // labels have to ask for the size that was prepared, or the work done ahead would be wasted.
    _glyphs.Requests.clear();
    Draw();
    for (const auto& [codepoint, pixelSize] : _glyphs.Requests) {
        EXPECT_EQ(pixelSize, 15) << "drawn at the very size prepared";
    }
}

TEST_F(UiCanvasPreparation, EachSizeOnTheScreenGetsTheCharacters) {
    auto* small =
        MakeRect("Small", &_window->GetTransform(), {0, -100}, {200, 60})->AddComponent<TextLabel>();
    // 20 units at half a pixel each are 10 pixels. The label has no text yet, but its size still
    // counts, so a number set later finds its characters ready.
    small->SetFontSize(20);
    CanvasDrawListBuilder::Prepare("7");
    EXPECT_EQ(RequestsAt(15).size(), 3u) << "G, o and 7 at the title's 15 pixels";
    EXPECT_EQ(RequestsAt(10), (std::vector<std::pair<char32_t, int>>{{U'7', 10}}))
        << "the empty label's size";
}

TEST_F(UiCanvasPreparation, WithoutAGlyphSourceOnlyPicturesAreUploaded) {
    GlyphSource::SetActive(nullptr);
    CanvasDrawListBuilder::Prepare("0123");
    EXPECT_TRUE(_glyphs.Requests.empty());
    // The whole list is compared: the window's picture once, and no atlas page, since no glyph was
    // made.
    EXPECT_EQ(_renderer.Prepared, (std::vector<const Texture*>{_picture.get()}));
}

}  // namespace
}  // namespace Engine::Testing
