/*
 * Checks SdlFont against the default font's real file: how it measures text, how it rasterises
 * glyphs into atlas pages, and how a font is chosen, opened and installed. Expected measurements
 * are fractions of the em, so the same constants serve at several sizes. The glyph tests open a
 * font of their own, which makes their counts of glyphs and pages start from nothing. Where errors
 * matter, a LogCapture is created before the step under test, so it sees that step's messages
 * alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/UI/FontMetrics.h"
#include "engine/UI/GlyphSource.h"
#include "platform/sdl/SdlFont.h"
#include "tests/testing/ScopedVariable.h"
#include "tests/testing/TempDir.h"

namespace Platform {
namespace {

using Testing::ScopedVariable;

// DejaVu Sans, from its own tables (2048 units per em): "H" advances 1542 units, the ascender is
// 1901 and the descender 483, and "A" followed by "V" is pulled together.
constexpr float kAdvanceOfH = 1542.0f / 2048.0f;
constexpr float kAscent = 1901.0f / 2048.0f;
// The descender counts as a positive depth and no line gap is added: 2384 / 2048 is 1.164 em, so
// about 116.4 at size 100.
constexpr float kLineHeight = (1901.0f + 483.0f) / 2048.0f;

// Gives the default path outright instead of asking Choose, which would let the environment
// variable decide. Open returns null on failure, so callers assert on the result before using it.
std::unique_ptr<SdlFont> OpenDefault() {
    return SdlFont::Open({SdlFont::kDefaultPath, "the default font"});
}

TEST(SdlFont, MetricsAreTheFontsScaledToTheSizeAskedFor) {
    const auto font = OpenDefault();
    ASSERT_NE(font, nullptr);
    for (const float size : {12.0f, 36.0f, 100.0f}) {
        SCOPED_TRACE(size);
        // The tolerance is a hundredth of the size, not of the value: at size 12 "H" should
        // advance 9.04, give or take 0.12.
        EXPECT_NEAR(font->Advance(U'H', size), kAdvanceOfH * size, 0.01f * size);
        EXPECT_NEAR(font->Ascent(size), kAscent * size, 0.01f * size);
        EXPECT_NEAR(font->LineHeight(size), kLineHeight * size, 0.01f * size);
    }
    // Exactly proportional: the same text measures the same at every size.
    EXPECT_FLOAT_EQ(font->Advance(U'e', 50.0f) * 2.0f, font->Advance(U'e', 100.0f));
    // Kerning is a signed change to the advance, so a pair pulled together is negative and a pair
    // without an adjustment is exactly zero.
    EXPECT_LT(font->Kerning(U'A', U'V', 100.0f), -1.0f);
    EXPECT_EQ(font->Kerning(U'H', U'H', 100.0f), 0.0f);
    EXPECT_GT(font->Advance(U'W', 20.0f), font->Advance(U'i', 20.0f)) << "a proportional font";
}

TEST(SdlFont, AGlyphIsRasterisedOncePerSizeIntoAWhiteAtlasPicture) {
    const auto font = OpenDefault();
    ASSERT_NE(font, nullptr);
    const auto first = font->GetGlyph(U'H', 40);
    ASSERT_TRUE(first && first->Atlas != nullptr);
    const auto again = font->GetGlyph(U'H', 40);
    EXPECT_EQ(font->RasterisedCount(), 1) << "the second ask is a cache hit";
    EXPECT_EQ(again->Uv, first->Uv);

    // At 40 pixels "H" stands on the baseline, its stems about 0.1 em in from the pen, 29 pixels
    // tall; the pen moves 30 pixels.
    EXPECT_EQ(first->Box.Y, 0.0f);
    EXPECT_NEAR(first->Box.X, 3.0f, 1.0f);
    EXPECT_NEAR(first->Box.Height, 29.0f, 1.0f);
    EXPECT_NEAR(first->Advance, 30.0f, 1.0f);
    // "g" hangs below the baseline; "j" reaches left of the pen.
    EXPECT_LT(font->GetGlyph(U'g', 40)->Box.Y, -5.0f);
    EXPECT_LT(font->GetGlyph(U'j', 40)->Box.X, 0.0f);

    // The picture: white, inked where the glyph is, in the page at its uv rectangle.
    const Engine::Texture& page = *first->Atlas;
    const int x0 = static_cast<int>(first->Uv.X * static_cast<float>(page.Width()));
    const int y0 = static_cast<int>(first->Uv.Y * static_cast<float>(page.Height()));
    // The uv width is a fraction of the page; times the page's width it is in texels. Equality
    // with the box means one texel for each pixel drawn, with no scaling.
    EXPECT_EQ(first->Uv.Width * static_cast<float>(page.Width()), first->Box.Width);
    float ink = 0.0f;
    for (int y = y0; y < y0 + static_cast<int>(first->Box.Height); ++y) {
        for (int x = x0; x < x0 + static_cast<int>(first->Box.Width); ++x) {
            const Engine::Color pixel = page.GetPixel(x, y);
            // Checked on clear pixels as well as inked ones: coverage lives in alpha alone, so a
            // tint multiplies evenly and filtered edges don't darken.
            EXPECT_EQ(pixel.r, 1.0f);
            ink += pixel.a;
        }
    }
    // Alpha runs from 0 to 1, so the sum is the inked area in pixels. An empty or misplaced
    // picture would fall short of this floor.
    EXPECT_GT(ink, 100.0f);
    EXPECT_EQ(page.GetPixel(x0 - 1, y0).a, 0.0f) << "a clear pixel around each glyph";

    const auto smaller = font->GetGlyph(U'H', 20);
    // Four different pairs of character and size so far: "H", "g" and "j" at 40, then "H" at 20.
    // The repeated "H" at 40 added nothing.
    EXPECT_EQ(font->RasterisedCount(), 4);
    EXPECT_LT(smaller->Box.Height, first->Box.Height);
    EXPECT_NE(smaller->Uv, first->Uv);

    // A character without ink still yields a glyph, because its advance moves the pen; only its
    // Atlas is null. A refused size yields no glyph at all, so the two results need separate
    // checks.
    const auto space = font->GetGlyph(U' ', 40);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->Atlas, nullptr) << "nothing to draw";
    EXPECT_GT(space->Advance, 5.0f);
    EXPECT_FALSE(font->GetGlyph(U'H', 0)) << "sizes outside 1..256 are refused";
}

// Ten characters at three sizes make thirty big glyphs, too many for two pages. Each is compared
// with those placed before it, which covers every pair once.
TEST(SdlFont, LargeGlyphsFillPagesWithoutOverlapping) {
    const auto font = OpenDefault();
    ASSERT_NE(font, nullptr);
    struct Placed {
        const Engine::Texture* Page;
        Engine::Rect Uv;
    };
    std::vector<Placed> placed;
    for (const char32_t c : U"WMQ@#&%gjy") {
        // Looping over a string literal also visits its terminating zero, which is not a character
        // to draw.
        if (c == 0) {
            break;
        }
        for (const int size : {180, 220, 256}) {
            const auto glyph = font->GetGlyph(c, size);
            ASSERT_TRUE(glyph && glyph->Atlas != nullptr);
            for (const Placed& other : placed) {
                // Two glyphs are apart when their pages differ or when one ends where the other
                // starts, or earlier, along x or y. Shared edges are allowed, since Max() is the
                // first position past the rectangle.
                const bool apart = other.Page != glyph->Atlas || other.Uv.X >= glyph->Uv.Max().x ||
                                   glyph->Uv.X >= other.Uv.Max().x || other.Uv.Y >= glyph->Uv.Max().y ||
                                   glyph->Uv.Y >= other.Uv.Max().y;
                EXPECT_TRUE(apart);
            }
            EXPECT_LE(glyph->Uv.Max().x, 1.0f);
            EXPECT_LE(glyph->Uv.Max().y, 1.0f);
            placed.push_back({glyph->Atlas, glyph->Uv});
        }
    }
    EXPECT_GT(font->PageCount(), 2);
}

// A page whose pixels are gone can't take another glyph, so "B" has to open a new one, without an
// error, while "A" is still served from the old page.
TEST(SdlFont, GlyphsMadeAfterThePageWasReleasedGoToAFreshPage) {
    const auto font = OpenDefault();
    ASSERT_NE(font, nullptr);
    const auto first = font->GetGlyph(U'A', 30);
    const_cast<Engine::Texture*>(first->Atlas)->ReleasePixels();  // as a renderer may, once uploaded
    Engine::LogCapture log;
    const auto second = font->GetGlyph(U'B', 30);
    ASSERT_TRUE(second && second->Atlas != nullptr);
    EXPECT_NE(second->Atlas, first->Atlas);
    EXPECT_TRUE(second->Atlas->IsReadable());
    EXPECT_EQ(font->GetGlyph(U'A', 30)->Atlas, first->Atlas) << "made glyphs stay where they are";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST(SdlFont, TheFlagWinsOverTheEnvironmentWhichWinsOverTheDefault) {
    {
        ScopedVariable variable(SdlFont::kEnvironmentVariable, "/fonts/from-env.ttf");
        EXPECT_EQ(SdlFont::Choose("/fonts/from-flag.ttf").Setting, "--font");
        EXPECT_EQ(SdlFont::Choose("/fonts/from-flag.ttf").Path, "/fonts/from-flag.ttf");
        // An empty flag counts as not given, so the choice falls through to the environment.
        EXPECT_EQ(SdlFont::Choose("").Setting, "LAMPLIGHT_FONT");
        EXPECT_EQ(SdlFont::Choose("").Path, "/fonts/from-env.ttf");
    }
    // Removes the variable for this check; one set on the machine would otherwise win over the
    // default.
    ScopedVariable unset(SdlFont::kEnvironmentVariable, std::nullopt);
    EXPECT_EQ(SdlFont::Choose("").Path, SdlFont::kDefaultPath);
    EXPECT_EQ(SdlFont::Choose("").Setting, "the default font");
}

TEST(SdlFont, AMissingOrBrokenFontIsAnErrorNamingThePathAndTheSetting) {
    Testing::TempDir folder;
    const std::string notAFont = (folder.Path() / "notes.ttf").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(notAFont) << "not a font at all";
    struct Case {
        SdlFont::Choice Choice;
        const char* Reason;
    };
    const Case cases[] = {
        {{"/no/such/folder/Font.ttf", "--font"}, "there is no such file"},
        {{folder.Path().string(), "LAMPLIGHT_FONT"}, "it is not a file"},
        {{notAFont, "the default font"}, "it is not a font SDL_ttf can read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Choice.Path);
        Engine::LogCapture log;
        EXPECT_EQ(SdlFont::Open(c.Choice), nullptr);
        // Stops the test here on a wrong count, because front() below must not be called on an
        // empty list.
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
        const std::string& message = log.Entries().front().Message;
        EXPECT_NE(message.find("The font " + c.Choice.Path + " (from " + c.Choice.Setting + ")"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
        EXPECT_NE(message.find("no text is drawn"), std::string::npos) << message;
    }
}

TEST(SdlFont, AnInstalledFontServesLabelsUntilItIsGone) {
    // Taken before a font is installed, so this is the fixed metrics' own value, to be met exactly
    // again at the end.
    const float fixedAdvance = Engine::FontMetrics::Active().Advance(U'i', 20.0f);
    {
        ScopedVariable unset(SdlFont::kEnvironmentVariable, std::nullopt);
        Engine::LogCapture log;
        // OpenForGame also installs the font as the active metrics and glyph source. Ownership
        // stays with this pointer, and destroying it at the end of the block undoes both.
        const auto font = SdlFont::OpenForGame("");
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(&Engine::FontMetrics::Active(), font.get());
        EXPECT_EQ(Engine::GlyphSource::Active(), font.get());
        EXPECT_TRUE(log.Contains(SdlFont::kDefaultPath));
    }
    EXPECT_EQ(Engine::GlyphSource::Active(), nullptr);
    EXPECT_EQ(Engine::FontMetrics::Active().Advance(U'i', 20.0f), fixedAdvance) << "the fixed metrics again";
}

}  // namespace
}  // namespace Platform
