/*
 * Pixels, sprites, images and sliders are checked here from the bottom up: a texture holds pixels,
 * a sprite picks a rectangle of it, an image fits that into a layout rectangle, and a slider
 * resizes another object's rectangle. The texture and sprite cases need no scene, while the
 * UiImage cases build one through UiTest. Refused input is judged twice, by the null or unchanged
 * result and by the number of errors a LogCapture has counted. The capture therefore has to exist
 * before the calls it counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/Instantiate.h"
#include "engine/UI/Image.h"
#include "engine/UI/Slider.h"
#include "engine/UI/TextLabel.h"
#include "tests/engine/UiTestSupport.h"

namespace Engine::Testing {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST(UiTexture, PixelsAreReadAndWrittenFromTheBottomLeftCorner) {
    auto texture = Texture::Create(4, 2, kRed);
    ASSERT_NE(texture, nullptr);
    const auto revision = texture->Revision();
    texture->SetPixel(3, 1, kBlue);
    EXPECT_GT(texture->Revision(), revision);
    EXPECT_EQ(texture->GetPixel(3, 1), kBlue);
    EXPECT_EQ(texture->GetPixel(0, 0), kRed);
    // Pixels are stored row by row from the bottom, so the index is 1 * 4 + 3 = 7.
    EXPECT_EQ(texture->Pixels32()[7], Color32(0, 0, 255, 255)) << "row 1, column 3";
    // (9, 9) clamps to (3, 1), which is blue, and (-1, -5) on the next line clamps to (0, 0),
    // still red.
    EXPECT_EQ(texture->GetPixel(9, 9), kBlue) << "reads outside clamp to the edge";
    EXPECT_EQ(texture->GetPixel(-1, -5), kRed);
    // One column too far right. If writes were clamped as reads are, this would turn (3, 0) blue.
    texture->SetPixel(4, 0, kBlue);
    EXPECT_EQ(texture->GetPixel(3, 0), kRed) << "writes outside draw nothing";

    const std::vector<Color> column{kBlue, kBlue};
    // The arguments are x, y, width and height: a column one wide and two high at x = 1, which the
    // read of the bottom row then meets as its second pixel.
    texture->SetPixels(1, 0, 1, 2, column);
    EXPECT_EQ(texture->GetPixels(0, 0, 2, 1), (std::vector<Color>{kRed, kBlue}));
    EXPECT_EQ(texture->GetPixels().size(), 8u);
}

TEST(UiTexture, BilinearSamplesBlendNeighbouringPixels) {
    auto texture = Texture::Create(2, 1, std::vector<Color32>{{0, 0, 0, 255}, {255, 255, 255, 255}});
    ASSERT_NE(texture, nullptr);
    // With two pixels across, the centres lie at u = 0.25 and 0.75, so this sample returns pure
    // black, and u = 0.5 is an even mix of both.
    EXPECT_EQ(texture->GetPixelBilinear(0.25f, 0.5f), Color(0, 0, 0, 1)) << "the first pixel's centre";
    const Color middle = texture->GetPixelBilinear(0.5f, 0.5f);
    EXPECT_NEAR(middle.r, 0.5f, 1e-5f);
    EXPECT_EQ(texture->GetPixelBilinear(2.0f, 0.5f), Color(1, 1, 1, 1)) << "clamped at the edge";
}

TEST(UiTexture, BadSizesAndBlocksAreRefusedWithAMessage) {
    LogCapture log;
    // Three kinds of refusal: no width, one more than the largest size, and three pixels for a
    // texture that needs four.
    EXPECT_EQ(Texture::Create(0, 10), nullptr);
    EXPECT_EQ(Texture::Create(Texture::kMaximumSize + 1, 1), nullptr);
    EXPECT_EQ(Texture::Create(2, 2, std::vector<Color32>(3)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "A texture of"), 3);

    auto texture = Texture::Create(2, 2, kRed);
    // The block starts at 1 and is 2 wide, so it would end at 3 in a texture of size 2.
    EXPECT_TRUE(texture->GetPixels(1, 1, 2, 2).empty());
    texture->SetPixels(0, 0, 2, 2, std::vector<Color>(3, kBlue));
    // The three colours given for four pixels are not written even in part.
    EXPECT_EQ(texture->GetPixel(0, 0), kRed);
    // The same capture is still counting: three failed creations plus the two refused blocks.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST(UiTexture, AReleasedTextureIsNoLongerReadable) {
    auto texture = Texture::Create(2, 2, kRed);
    texture->ReleasePixels();
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_EQ(texture->Width(), 2);
    // Started after the release, so the two errors come from the read and the write alone.
    LogCapture log;
    EXPECT_EQ(texture->GetPixel(0, 0), Color::Clear());
    texture->SetPixel(0, 0, kBlue);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not readable"), 2);
}

TEST(UiSprite, ASpriteShowsARectangleOfItsTexture) {
    auto atlas = Texture::Create(200, 100);
    // The last argument holds the borders; the third and fourth are too large for a 100 by 50
    // rectangle on purpose.
    auto sprite = Sprite::Create(*atlas, {50, 25, 100, 50}, {0.5f, 0.5f}, 100, {10, 5, 200, 60});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), atlas.get());
    // In fractions of the texture: 50 / 200, 25 / 100, 100 / 200 and 50 / 100.
    EXPECT_EQ(sprite->UvRect(), (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
    // The first two borders are kept and the opposite ones get what is left: 100 - 10 = 90 and 50
    // - 5 = 45.
    EXPECT_EQ(sprite->Border(), glm::vec4(10, 5, 90, 45)) << "opposite borders never overlap";

    atlas.reset();
    EXPECT_EQ(sprite->GetTexture(), nullptr) << "a texture owned elsewhere may go";

    // Passing the unique_ptr hands the texture to the sprite, which keeps it alive, unlike the
    // reference form used above.
    auto owning = Sprite::Create(Texture::Create(8, 4));
    ASSERT_NE(owning, nullptr);
    EXPECT_EQ(owning->TextureRect(), (Rect{0, 0, 8, 4}));
    EXPECT_NE(owning->GetTexture(), nullptr);
    EXPECT_FALSE(owning->HasBorder());
}

TEST(UiSprite, RectanglesOutsideTheTextureAreRefused) {
    auto texture = Texture::Create(16, 16);
    LogCapture log;
    // 8 + 9 = 17, one pixel past the texture's width of 16.
    EXPECT_EQ(Sprite::Create(*texture, {8, 8, 9, 4}), nullptr);
    EXPECT_EQ(Sprite::Create(*texture, {0, 0, 0, 4}), nullptr);
    EXPECT_EQ(Sprite::Create(*texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 0.0f), nullptr);
    // The typed empty pointer selects the owning overload, which refuses null as well.
    EXPECT_EQ(Sprite::Create(std::unique_ptr<Texture>()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

// Adds nothing to UiTest beyond a suite name for the tests below.
class UiImage : public UiTest {};

TEST_F(UiImage, KeepingTheSpriteAspectFitsItInsideTheRectangleByThePivot) {
    auto texture = Texture::Create(50, 50);
    auto sprite = Sprite::Create(*texture, {0, 0, 50, 50});
    GameObject* object = MakeRect("Icon", nullptr, {0, 0}, {200, 100});
    auto* image = object->AddComponent<Image>();
    // The image is given a plain pointer, so the sprite and its texture stay owned by this test.
    image->SetSprite(sprite.get());
    EXPECT_EQ(image->MainTexture(), texture.get());
    EXPECT_EQ(image->DrawingRect(), (Rect{-100, -50, 200, 100})) << "stretched unless asked";
    image->SetPreserveAspect(true);
    // The square sprite is limited by the height of 100. Of the 200 in width, 100 is spare, and a
    // pivot of 0.5 splits it evenly, so x starts at -50.
    EXPECT_EQ(image->DrawingRect(), (Rect{-50, -50, 100, 100}));
    RectOf(object).SetPivot({0, 0.5f});
    // With the pivot at the left edge all the spare width goes to the right, and x starts at 0.
    EXPECT_EQ(image->DrawingRect(), (Rect{0, -50, 100, 100}));
    RectOf(object).SetSizeDelta({100, 300});
    EXPECT_EQ(image->DrawingRect(), (Rect{0, -50, 100, 100})) << "a tall rectangle: placed by the pivot's y";
    RectOf(object).SetPivot({0, 0});
    EXPECT_EQ(image->DrawingRect(), (Rect{0, 0, 100, 100}));
}

TEST_F(UiImage, FillSettingsStayInRange) {
    auto* image = MakeRect("Circle", nullptr)->AddComponent<Image>();
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
    image->SetFillOrigin(3);
    EXPECT_EQ(image->FillOrigin(), 3) << "left, for a radial fill";
    image->SetFillMethod(Image::FillMethod::Horizontal);
    // Falls back to the first origin. Clamping 3 into the range of two would have given 1.
    EXPECT_EQ(image->FillOrigin(), 0) << "a horizontal fill has two origins";
    LogCapture log;
    // A value outside the enum is turned into Simple, not ignored; the type was Filled until now.
    image->SetType(static_cast<Image::Type>(9));
    EXPECT_EQ(image->GetType(), Image::Type::Simple);
    EXPECT_EQ(log.Count(LogLevel::Error, "Image type 9"), 1);
}

TEST_F(UiImage, ASliderStretchesItsFillToTheValue) {
    GameObject* bar = MakeRect("Bar", nullptr, {0, 0}, {400, 40});
    GameObject* fill = MakeRect("Fill", &RectOf(bar));
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(&RectOf(fill));
    // With no size of its own, the fill is exactly as large as the span between the anchors the
    // slider drives.
    RectOf(fill).SetSizeDelta({0, 0});
    std::vector<float> changes;
    slider->OnValueChanged.Subscribe([&](float value) { changes.push_back(value); });

    // Raising the maximum leaves the value alone. Raising the minimum to 10 then moves it, and
    // that is the first entry in changes.
    slider->SetMaxValue(20);
    slider->SetMinValue(10);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f) << "pulled up to the new minimum";
    slider->SetValue(12.5f);
    // (12.5 - 10) / (20 - 10) = 0.25, and a quarter of the bar's 400 puts the fill's right edge at
    // -200 + 100 = -100.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.25f);
    EXPECT_EQ(glm::vec2(RectOf(fill).WorldCorners()[0]), glm::vec2(-200, -20));
    EXPECT_EQ(glm::vec2(RectOf(fill).WorldCorners()[2]), glm::vec2(-100, 20));
    // Setting the value it already has raises no notification, so 12.5 appears once in changes; 99
    // is reported as the clamped 20.
    slider->SetValue(12.5f);
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->Value(), 20.0f);
    slider->SetValueWithoutNotify(15);
    EXPECT_EQ(changes, (std::vector<float>{10, 12.5f, 20}));
    // The silent change still moves the fill: (15 - 10) / 10 = 0.5 of 400.
    EXPECT_FLOAT_EQ(RectOf(fill).Rect().Width, 200.0f);
    // Both ends are now 10, so the normalized value cannot be a division by the range.
    slider->SetMaxValue(10);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.0f) << "an empty range shows nothing";
}

TEST_F(UiImage, CopiesCarryTheAuthoredFieldsAndPointAtTheirOwnParts) {
    // The component types on the copied objects are registered by name before Instantiate runs.
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<TextLabel>("TextLabel");
    ComponentRegistry::Register<Slider>("Slider");
    auto texture = Texture::Create(4, 4);
    auto sprite = Sprite::Create(*texture, {0, 0, 4, 4});

    GameObject* bar = MakeRect("Bar", nullptr, {0, 0}, {400, 40});
    auto* image = bar->AddComponent<Image>();
    image->SetSprite(sprite.get());
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.3f);
    image->SetColor({1, 0.5f, 0, 1});
    // Fill is created before Percent, so they are children 0 and 1, the indices used on the copy.
    GameObject* fill = MakeRect("Fill", &RectOf(bar));
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(&RectOf(fill));
    slider->SetValue(0.75f);
    auto* label = MakeRect("Percent", &RectOf(bar))->AddComponent<TextLabel>();
    label->SetText("<color=#FF0000>75</color>%");
    label->SetFontSize(24);

    GameObject* copy = Instantiate(*bar, nullptr);
    const auto* copiedImage = copy->GetComponent<Image>();
    // The sprite lies outside the copied tree, so the copy shares it, whereas the slider's fill
    // lies inside and is redirected to the copied child.
    EXPECT_EQ(copiedImage->GetSprite(), sprite.get());
    EXPECT_EQ(copiedImage->GetType(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(copiedImage->FillAmount(), 0.3f);
    EXPECT_EQ(copiedImage->Color(), Color(1, 0.5f, 0, 1));
    const auto* copiedSlider = copy->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(copiedSlider->Value(), 0.75f);
    EXPECT_EQ(copiedSlider->FillRect(), &copy->GetTransform().GetChild(0)) << "the copy's own fill";
    const auto* copiedLabel = copy->GetTransform().GetChild(1).GetGameObject().GetComponent<TextLabel>();
    EXPECT_EQ(copiedLabel->Text(), "<color=#FF0000>75</color>%");
    EXPECT_FLOAT_EQ(copiedLabel->FontSize(), 24.0f);
    // One run for the coloured 75 and one for the plain percent sign.
    ASSERT_EQ(copiedLabel->Runs().size(), 2u);
    EXPECT_EQ(copiedLabel->Runs()[0].TagColor, kRed);
}

}  // namespace
}  // namespace Engine::Testing
