/*
 * Checks the helpers that rotate, resize, tint and cut out textures, and those that read rays and
 * draw random numbers. Most texture tests start from Numbered, whose pixels encode their own
 * position, and read the result with At, so a misplaced pixel shows where it came from. The later
 * texture tests cover refusals, where a null result goes with an error in the log.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "korvel/Tools/ExtensionMethods/EngineExtensionMethods.h"

namespace {

using namespace Korvel::Tools::ExtensionMethods;
using Engine::Color;
using Engine::Color32;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Texture;

// A texture whose every pixel tells where it is: red = x, green = y (in steps of 1/255).
std::unique_ptr<Texture> Numbered(int width, int height) {
    // Rows are appended from y = 0 upwards, the layout that At indexes. The casts keep 8 bits, so
    // positions are unique only up to 256 by 256 pixels.
    std::vector<Color32> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.emplace_back(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255);
        }
    }
    return Texture::Create(width, height, std::move(pixels));
}

// There is no check of x: a value past the width would silently read from the next row.
Color32 At(const Texture& texture, int x, int y) {
    return texture.Pixels32()[static_cast<std::size_t>(y * texture.Width() + x)];
}

// The tolerance of 0.01 covers rounding to 8 bits: 0.25 is stored as 64/255, about 0.251.
void ExpectColorNear(const Color& actual, const Color& expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 0.01f) << where;
    EXPECT_NEAR(actual.g, expected.g, 0.01f) << where;
    EXPECT_NEAR(actual.b, expected.b, 0.01f) << where;
    EXPECT_NEAR(actual.a, expected.a, 0.01f) << where;
}

TEST(TextureExtensionMethodsTest, RotatesAQuarterTurn) {
    // The sides differ, so a result that forgot to swap width and height fails at once.
    const auto source = Numbered(3, 2);
    const auto rotated = CopyAndRotate(*source);
    ASSERT_NE(rotated, nullptr);
    ASSERT_EQ(rotated->Width(), 2);
    ASSERT_EQ(rotated->Height(), 3);
    for (int y = 0; y < rotated->Height(); ++y) {
        for (int x = 0; x < rotated->Width(); ++x) {
            // The result's row picks the source column, counted from the right, and its column
            // picks the source row. Result (1, 2) comes from source (3 - 1 - 2, 1) = (0, 1).
            EXPECT_EQ(At(*rotated, x, y), At(*source, source->Width() - 1 - y, x)) << x << ", " << y;
        }
    }
    // The source's bottom-right corner becomes the result's bottom-left one.
    EXPECT_EQ(At(*rotated, 0, 0), (Color32{2, 0, 0, 255}));
    EXPECT_EQ(At(*rotated, 1, 2), (Color32{0, 1, 0, 255}));
}

TEST(TextureExtensionMethodsTest, FourQuarterTurnsGiveTheSourceBack) {
    const auto source = Numbered(4, 3);
    auto turned = CopyAndRotate(*source);
    // One turn is already done above, so three more make four.
    for (int i = 0; i < 3; ++i) {
        turned = CopyAndRotate(*turned);
    }
    ASSERT_EQ(turned->Width(), 4);
    // This form of std::equal takes its length from the first range alone, so the source must hold
    // at least as many pixels.
    EXPECT_TRUE(std::equal(turned->Pixels32().begin(), turned->Pixels32().end(), source->Pixels32().begin()));
}

TEST(TextureExtensionMethodsTest, ResizesWithBilinearSamplesAtPixelCentres) {
    // Black on the left, white on the right.
    auto source = Texture::Create(2, 1, std::vector<Color32>{{0, 0, 0, 255}, {255, 255, 255, 255}});
    // Starts from Point so that the check below can see Resize switch the source itself to
    // Bilinear and leave it that way.
    source->SetFilterMode(Texture::FilterMode::Point);
    const auto wide = Resize(*source, 4, 2);
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->Width(), 4);
    ASSERT_EQ(wide->Height(), 2);
    EXPECT_EQ(source->Filter(), Texture::FilterMode::Bilinear);
    // Centres at u = 1/8, 3/8, 5/8, 7/8 fall at source x = -0.25, 0.25, 0.75, 1.25 (edges clamp).
    const std::vector<float> expected = {0.0f, 0.25f, 0.75f, 1.0f};
    // Both rows expect the same values: the source is one row high, so vertical sampling clamps to
    // that row.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const float e = expected[static_cast<std::size_t>(x)];
            ExpectColorNear(wide->GetPixel(x, y), Color(e, e, e, 1.0f), "wide");
        }
    }
    // At an unchanged size the sample centres fall exactly on the source pixels, so nothing is
    // blended.
    const auto same = Resize(*source, 2, 1);
    EXPECT_EQ(At(*same, 0, 0), At(*source, 0, 0));
    EXPECT_EQ(At(*same, 1, 0), At(*source, 1, 0));
}

TEST(TextureExtensionMethodsTest, ColorizesToTheSameSize) {
    // The source's pixels all differ, so a single colour in the result means the tint replaces
    // them and does not multiply them.
    const auto source = Numbered(3, 5);
    const Color tint(0.2f, 0.4f, 0.6f, 0.8f);
    const auto colored = CopyAndColorize(*source, tint);
    ASSERT_EQ(colored->Width(), 3);
    ASSERT_EQ(colored->Height(), 5);
    const std::set<std::uint32_t> distinct = [&] {
        std::set<std::uint32_t> all;
        for (const Color32 p : colored->Pixels32()) {
            // Packs the four channels into one number, which std::set can order. Red is cast first
            // because shifting it by 24 as a signed int could overflow.
            all.insert(static_cast<std::uint32_t>(p.r) << 24 | p.g << 16 | p.b << 8 | p.a);
        }
        return all;
    }();
    EXPECT_EQ(distinct.size(), 1u);
    EXPECT_EQ(At(*colored, 2, 4), Color32::From(tint));
}

TEST(TextureExtensionMethodsTest, CopiesTheSpritesRectangleAndResizesItWhenAsked) {
    const auto atlas = Numbered(6, 4);
    // The rectangle is x, y, width, height: it covers atlas columns 2 to 4 and rows 1 to 2, so
    // copy pixel (2, 1) is atlas pixel (4, 2).
    const auto sprite = Engine::Sprite::Create(*atlas, Engine::Rect{2, 1, 3, 2});
    ASSERT_NE(sprite, nullptr);

    const auto copy = ToTexture2D(sprite.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Width(), 3);
    ASSERT_EQ(copy->Height(), 2);
    EXPECT_EQ(At(*copy, 0, 0), (Color32{2, 1, 0, 255}));
    EXPECT_EQ(At(*copy, 2, 1), (Color32{4, 2, 0, 255}));

    // Fractional sizes are cut, not rounded: 6.9 becomes 6 and 1.2 becomes 1.
    const auto resized = ToTexture2D(sprite.get(), glm::vec2(6.9f, 1.2f));
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->Width(), 6);
    EXPECT_EQ(resized->Height(), 1);

    EXPECT_EQ(ToTexture2D(nullptr), nullptr);
}

TEST(TextureExtensionMethodsTest, RefusesTexturesWithoutPixelsAndImpossibleSizes) {
    auto released = Numbered(2, 2);
    released->ReleasePixels();
    LogCapture log;
    EXPECT_EQ(Resize(*released, 4, 4), nullptr);
    EXPECT_EQ(CopyAndRotate(*released), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "released"), 2);

    const auto source = Numbered(2, 2);
    EXPECT_EQ(Resize(*source, 0, 4), nullptr);
    // Here the sprite is given the texture itself, so the temporary stays alive and only the size
    // can be the reason for refusal.
    auto owned = Engine::Sprite::Create(Numbered(2, 2));
    EXPECT_EQ(ToTexture2D(owned.get(), glm::vec2(std::numeric_limits<float>::quiet_NaN(), 2.0f)), nullptr);
    // Neither NaN nor 1e30 fits an int, and converting them would be undefined behaviour, so the
    // size has to be refused before the cast.
    EXPECT_EQ(ToTexture2D(owned.get(), glm::vec2(1e30f, 2.0f)), nullptr);
    // Three refusals: the zero width, NaN and 1e30.
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be made"), 3);
}

TEST(TextureExtensionMethodsTest, ASpriteWhoseTextureIsGoneGivesNothing) {
    auto atlas = Numbered(2, 2);
    const auto sprite = Engine::Sprite::Create(*atlas, Engine::Rect{0, 0, 2, 2});
    // A sprite made from a reference does not own its texture, so it now outlives the atlas.
    atlas.reset();
    LogCapture log;
    EXPECT_EQ(ToTexture2D(sprite.get()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "texture is gone"), 1);
}

TEST(RayAndRangeExtensionMethodsTest, ReadTheirParts) {
    const Engine::Ray ray{{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, -1.0f}};
    EXPECT_EQ(ToVector3(ray), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ToVector2(ray), glm::vec2(1.0f, 2.0f));

    std::set<int> drawn;
    // With three possible values, 500 draws make missing one of them practically impossible.
    for (int i = 0; i < 500; ++i) {
        drawn.insert(GetRandom(glm::ivec2(3, 6)));
    }
    EXPECT_EQ(drawn, (std::set<int>{3, 4, 5}));  // the upper end is never drawn
    // An empty range gives its lower end.
    EXPECT_EQ(GetRandom(glm::ivec2(4, 4)), 4);
}

}  // namespace
