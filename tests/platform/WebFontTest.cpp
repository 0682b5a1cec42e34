/*
 * Compares the browser's font with the desktop's over one font file, first in the metrics that lay
 * out text, then in where each glyph's picture is placed. The fixture opens a fresh pair for each
 * test, so rasterising counts and atlas pages start from nothing. Further tests look into the
 * atlas pixels, follow the font through Install and destruction, and feed damaged files to the
 * opening functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/Core/Log.h"
#include "engine/UI/FontMetrics.h"
#include "engine/UI/GlyphSource.h"
#include "platform/sdl/SdlFont.h"
#include "platform/web/WebFont.h"
#include "tests/testing/TempDir.h"

namespace Platform {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// The desktop's font and the browser's over the same file, DejaVu Sans.
class WebFontTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the tests use both pointers
    // unchecked.
    void SetUp() override {
        _desktop = SdlFont::Open({SdlFont::kDefaultPath, "the default font"});
        _web = WebFont::Open(SdlFont::kDefaultPath);
        ASSERT_NE(_desktop, nullptr);
        ASSERT_NE(_web, nullptr);
    }

    std::unique_ptr<SdlFont> _desktop;
    std::unique_ptr<WebFont> _web;
};

// Labels are laid out with the desktop's metrics: in the game's texts (Latin, Cyrillic, digits and
// signs) every advance and kerning pair is within a 200th of an em, so a line of text lands where it
// does on the desktop.
constexpr float kEmTolerance = 1.0f / 200.0f;
// Neighbouring characters in these strings double as the kerning pairs, so the order of the
// letters decides which pairs are compared.
constexpr const char32_t* kTexts[] = {
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    U"abcdefghijklmnopqrstuvwxyz",
    U"0123456789 .,:;!?+-x%/()",
    U"Уровень пройден! ЁЖЩЫЮЯ ёжщыюя",
};

TEST_F(WebFontTest, MetricsAreTheDesktopsWithinAFractionOfAPixel) {
    // At this size the tolerance comes to 100 / 200 = half a pixel.
    constexpr float kSize = 100.0f;
    EXPECT_NEAR(_web->LineHeight(kSize), _desktop->LineHeight(kSize), kEmTolerance * kSize);
    EXPECT_NEAR(_web->Ascent(kSize), _desktop->Ascent(kSize), kEmTolerance * kSize);
    for (const char32_t* text : kTexts) {
        for (const char32_t* c = text; *c != 0; ++c) {
            // Cast to a number so that a failure names the code point.
            SCOPED_TRACE(static_cast<int>(*c));
            EXPECT_NEAR(_web->Advance(*c, kSize), _desktop->Advance(*c, kSize), kEmTolerance * kSize);
            // The last character is followed by the terminating zero and has no pair.
            if (c[1] != 0) {
                EXPECT_NEAR(_web->Kerning(c[0], c[1], kSize), _desktop->Kerning(c[0], c[1], kSize),
                            kEmTolerance * kSize);
            }
        }
    }
    // Two fonts that both returned no kerning would agree above, so one pair known to be pulled
    // together has to come out negative.
    EXPECT_LT(_web->Kerning(U'A', U'V', kSize), -1.0f) << "the font's kerning is used";
    // Advances scale linearly with size, with no rounding to whole pixels on the way.
    EXPECT_FLOAT_EQ(_web->Advance(U'e', 50.0f) * 2.0f, _web->Advance(U'e', 100.0f))
        << "the same at every size";
}

TEST_F(WebFontTest, GlyphsLandWhereTheDesktopsDo) {
    // On average over many glyphs the hinting's pixel either way cancels out: what is left is an
    // offset of the placement itself.
    glm::vec2 offset(0.0f);
    int pictures = 0;
    for (const int pixelSize : {12, 24, 48, 96}) {
        for (const char32_t* text : kTexts) {
            for (const char32_t* c = text; *c != 0; ++c) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(*c) << " at " << pixelSize);
                const auto web = _web->GetGlyph(*c, pixelSize);
                const auto desktop = _desktop->GetGlyph(*c, pixelSize);
                // Both must exist before either is read, as the lines below dereference them.
                ASSERT_TRUE(web && desktop);
                ASSERT_EQ(web->Atlas == nullptr, desktop->Atlas == nullptr) << "a space has no picture";
                // The desktop's glyphs are hinted to the pixel grid; these are not: a pixel either way.
                EXPECT_NEAR(web->Advance, desktop->Advance, 1.0f);
                EXPECT_NEAR(web->Box.X, desktop->Box.X, 1.0f);
                EXPECT_NEAR(web->Box.Y, desktop->Box.Y, 1.0f);
                // Either edge may move by a pixel, so the width and height may differ by two.
                EXPECT_NEAR(web->Box.Width, desktop->Box.Width, 2.0f);
                EXPECT_NEAR(web->Box.Height, desktop->Box.Height, 2.0f);
                if (web->Atlas != nullptr) {
                    // The differences keep their sign: +1 and -1 cancel, while a steady shift adds
                    // up. Glyphs without a picture are left out, having no placement to compare.
                    offset += web->Box.Min() - desktop->Box.Min();
                    ++pictures;
                }
            }
        }
    }
    offset /= static_cast<float>(pictures);
    // Tighter than the one pixel allowed to a single glyph, so a placement that is off by the same
    // pixel everywhere passes the checks above but fails here.
    EXPECT_LT(std::abs(offset.x), 0.4f);
    EXPECT_LT(std::abs(offset.y), 0.4f);
}

TEST_F(WebFontTest, AGlyphIsRasterisedOncePerSizeIntoAWhiteAtlasPicture) {
    const auto first = _web->GetGlyph(U'H', 40);
    ASSERT_TRUE(first && first->Atlas != nullptr);
    const auto again = _web->GetGlyph(U'H', 40);
    EXPECT_EQ(_web->RasterisedCount(), 1) << "the second ask is a cache hit";
    EXPECT_EQ(again->Uv, first->Uv);
    _web->GetGlyph(U'H', 41);
    EXPECT_EQ(_web->RasterisedCount(), 2) << "another size is another picture";

    // The glyph's picture is white, its coverage in alpha, inked to its edges.
    const Engine::Texture& page = *first->Atlas;
    // Uv runs from 0 to 1 over the page, so multiplying by the page's side gives the glyph's first
    // pixel. The box's size serves as the picture's size, one atlas pixel to one screen pixel.
    const int x = static_cast<int>(first->Uv.X * WebFont::kPageSize);
    const int y = static_cast<int>(first->Uv.Y * WebFont::kPageSize);
    const int width = static_cast<int>(first->Box.Width);
    const int height = static_cast<int>(first->Box.Height);
    float inkedLeft = 0.0f;
    float inked = 0.0f;
    for (int row = 0; row < height; ++row) {
        // Sums the first column alone; a total of zero would mean an empty margin inside the box.
        inkedLeft += page.GetPixel(x, y + row).a;
        for (int column = 0; column < width; ++column) {
            const Engine::Color pixel = page.GetPixel(x + column, y + row);
            // Pixels without ink have to be white as well; only alpha tells them apart.
            EXPECT_EQ(pixel.r + pixel.g + pixel.b, 3.0f);
            inked += pixel.a;
        }
    }
    EXPECT_GT(inkedLeft, 0.0f) << "the picture starts at its ink";
    EXPECT_GT(inked, 0.3f * static_cast<float>(width * height)) << "an H is mostly ink";
    // Reads the column just left of the glyph, so the glyph may not start at column 0 of its page.
    EXPECT_EQ(page.GetPixel(x - 1, y).a, 0.0f) << "padding around it";

    // Sizes just outside the range at both ends give no glyph.
    EXPECT_FALSE(_web->GetGlyph(U'H', 0).has_value());
    EXPECT_FALSE(_web->GetGlyph(U'H', Engine::GlyphSource::kMaximumPixelSize + 1).has_value());
}

TEST_F(WebFontTest, ManyGlyphsFillMorePagesAndInstallingMakesItTheGamesFont) {
    // The 94 printable ASCII characters at three large sizes ask for 282 pictures, more than one
    // page can hold.
    for (char32_t c = U'!'; c <= U'~'; ++c) {
        for (const int size : {96, 160, 256}) {
            _web->GetGlyph(c, size);
        }
    }
    EXPECT_GT(_web->PageCount(), 1);
    _web->Install();
    EXPECT_EQ(&Engine::FontMetrics::Active(), _web.get());
    EXPECT_EQ(Engine::GlyphSource::Active(), _web.get());
    // Destroying the font has to clear the active pointer, which would otherwise dangle.
    _web.reset();
    EXPECT_EQ(Engine::GlyphSource::Active(), nullptr) << "a destroyed font uninstalls itself";
    EXPECT_NE(&Engine::FontMetrics::Active(), nullptr);
}

TEST(WebFont, AFileThatIsNoFontIsOneErrorNamingIt) {
    Testing::TempDir folder;
    std::ifstream in(SdlFont::kDefaultPath, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(font.size(), 1000u);
    // The last three are prefixes of a real font: 12 bytes are the file header alone, 100 end
    // inside the table directory (12 + 5 records of 16 + 8), and half the file keeps the directory
    // but loses tables it points to.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Empty.ttf", ""},
        {"Text.ttf", "this is not a font"},
        {"Header.ttf", font.substr(0, 12)},
        {"Directory.ttf", font.substr(0, 100)},
        {"Half.ttf", font.substr(0, font.size() / 2)},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.name);
        const auto file = folder / broken.name;
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the font is opened.
        std::ofstream(file, std::ios::binary) << broken.bytes;
        LogCapture log;
        EXPECT_EQ(WebFont::OpenForGame(file.string()), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(broken.name));
    }
    LogCapture log;
    EXPECT_EQ(WebFont::Open((folder / "Missing.ttf").string()), nullptr);
    EXPECT_TRUE(log.Contains("there is no such file"));
    // A folder exists but cannot be a font, and gets a message of its own.
    EXPECT_EQ(WebFont::Open(folder.Path().string()), nullptr);
    EXPECT_TRUE(log.Contains("it is not a file"));
}

}  // namespace
}  // namespace Platform
