/*
 * Writes small PNG files into a temporary assets folder, loads them as sprites through Resources,
 * and checks both the sprite and the messages logged. The helpers make valid pictures with
 * SDL_image and, where a test needs it, patch the file's bytes afterwards to add a text entry or
 * claim another size. The assets path and the loaded resources are shared by the whole process, so
 * the fixture unloads everything before and after a test and puts the old path back. Loads name a
 * picture without its extension, while files are written with it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/Resources/Resources.h"
#include "game/GameResources.h"
#include "game/GameTypes.h"
#include "platform/sdl/SdlImageLoader.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::Color32;
using Engine::LogCapture;
using Engine::LogLevel;

class SdlImageLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Game::RegisterTypes();
        Platform::SdlImageLoader::Register();
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
        // Drops whatever was loaded under the former assets path, so a name such as "Sprites/Flag"
        // is looked up afresh in this folder.
        Engine::Resources::UnloadAll();
        std::filesystem::create_directories(_folder / "Sprites");
    }
    void TearDown() override {
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }

    // A 3 × 2 picture written top row first, as PNG files are: red, green, blue over white, black,
    // half-transparent yellow.
    void WritePicture(const std::string& name) const {
        // RGBA32 fixes the order of the bytes in memory, red first, on machines of either
        // endianness. The byte-by-byte writes below rely on that.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed ASSERT returns from this helper alone, which is why the helper must return
        // void; the calling test runs on.
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        const Color32 rows[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                    {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 0, 128}}};
        for (int y = 0; y < 2; ++y) {
            // Rows start pitch bytes apart, which may be more than the 3 x 4 = 12 bytes of their
            // pixels, so each row's start is computed anew.
            auto* pixel =
                static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
            for (const Color32& c : rows[y]) {
                *pixel++ = c.r;
                *pixel++ = c.g;
                *pixel++ = c.b;
                *pixel++ = c.a;
            }
        }
        ASSERT_EQ(IMG_SavePNG(surface, (_folder / "Sprites" / (name + ".png")).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }
    // The picture of WritePicture with a text entry "keyword" = "text" after its header, as the art
    // script writes a 9-slice border.
    void WritePictureWithText(const std::string& name, const std::string& keyword, const std::string& text) {
        WritePicture(name);
        const auto file = _folder / "Sprites" / (name + ".png");
        std::ifstream in(file, std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A tEXt entry is the keyword, a zero byte and the text. "Border" with "1 0 1 0.5" makes 6
        // + 1 + 9 = 16 bytes, and that is the length written in front, which leaves out the type
        // and the checksum.
        const std::string data = keyword + std::string(1, '\0') + text;
        std::string chunk = BigEndian(static_cast<std::uint32_t>(data.size())) + "tEXt" + data;
        // The checksum covers the type and the data but not the length, so the first four bytes
        // are skipped.
        chunk += BigEndian(Crc32(chunk.substr(4)));
        // Comes to 33 bytes. The header must be a PNG's first chunk, so this is the earliest place
        // another chunk may go, ahead of the pixel data.
        constexpr std::size_t kAfterHeader = 8 + 4 + 4 + 13 + 4;  // signature, IHDR length, type, data, crc
        png.insert(kAfterHeader, chunk);
        std::ofstream(file, std::ios::binary) << png;
    }
    // PNG stores its integers with the most significant byte first: 100000, which is 0x000186A0,
    // becomes the bytes 00 01 86 A0.
    static std::string BigEndian(std::uint32_t v) {
        return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                static_cast<char>(v)};
    }
    // The checksum PNG asks for, worked out bit by bit from the lowest: the register starts as all
    // ones and is inverted at the end. A decoder may reject or skip a chunk whose checksum doesn't
    // match.
    static std::uint32_t Crc32(const std::string& bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            // Without the cast, a byte above 0x7F could be negative as a char and its sign would
            // spread into the upper 24 bits.
            crc ^= static_cast<std::uint8_t>(byte);
            for (int bit = 0; bit < 8; ++bit) {
                // The subtraction gives all ones when the lowest bit is set and zero otherwise, so
                // the polynomial is mixed in only when a one is shifted out.
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
        }
        return ~crc;
    }
    // A picture of one colour, of any size: small as a file, large once decoded.
    void WritePlainPicture(const std::string& name, int width, int height) const {
        // Three bytes a pixel and no alpha: a 2048 x 2048 surface takes about 12.6 million bytes
        // while it is being written.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 90, 200));
        ASSERT_EQ(IMG_SavePNG(surface, (_folder / "Sprites" / (name + ".png")).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }
    // Rewrites the width and height in the picture's header.
    void ClaimSize(const std::string& name, std::uint32_t width, std::uint32_t height) const {
        const auto file = _folder / "Sprites" / (name + ".png");
        std::ifstream in(file, std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // The width starts at byte 16, after the signature (8), the chunk's length (4) and its
        // type (4), and the height follows it. The header's checksum is left as it was and no
        // longer matches, so such a file serves only for refusals made from the claimed size.
        png.replace(16, 8, BigEndian(width) + BigEndian(height));
        std::ofstream(file, std::ios::binary) << png;
    }
    // The name is relative to the assets folder and carries its extension, unlike the names given
    // to Load.
    void WriteBytes(const std::string& file, const std::string& bytes) const {
        std::ofstream(_folder / file, std::ios::binary) << bytes;
    }

    // Destroyed only after TearDown, so the assets path is put back while the folder object still
    // exists.
    Testing::TempDir _folder;

  private:
    std::string _previousAssets;
};

TEST_F(SdlImageLoaderTest, APngBecomesASpriteOfItsSizeWithTheBottomRowFirst) {
    WritePicture("Flag");
    LogCapture log;
    Engine::Sprite* sprite = Engine::Resources::Load<Engine::Sprite>("Sprites/Flag");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    const Engine::Texture* texture = sprite->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(sprite->TextureRect().Width, 3.0f);
    EXPECT_EQ(sprite->TextureRect().Height, 2.0f);
    const auto pixels = texture->Pixels32();
    ASSERT_EQ(pixels.size(), 6u);
    // The file's lower row is the texture's first.
    EXPECT_EQ(pixels[0], Color32(255, 255, 255, 255));
    EXPECT_EQ(pixels[1], Color32(0, 0, 0, 255));
    EXPECT_EQ(pixels[2], Color32(255, 255, 0, 128));
    // The index is y * 3 + x with y counted from the bottom, so 3 is the left end of the file's
    // upper row and 5 its right end.
    EXPECT_EQ(pixels[3], Color32(255, 0, 0, 255));
    EXPECT_EQ(pixels[5], Color32(0, 0, 255, 255));
    EXPECT_EQ(sprite->Name(), "Flag");
}

TEST_F(SdlImageLoaderTest, APictureCarriesTheNineSliceBorderWrittenInItsFile) {
    WritePictureWithText("Framed", "Border", "1 0 1 0.5");
    WritePictureWithText("Noted", "Comment", "drawn by hand");
    LogCapture log;
    const Engine::Sprite* framed = Engine::Resources::Load<Engine::Sprite>("Sprites/Framed");
    const Engine::Sprite* noted = Engine::Resources::Load<Engine::Sprite>("Sprites/Noted");
    ASSERT_NE(framed, nullptr);
    ASSERT_NE(noted, nullptr);
    // The four numbers reach the sprite in the order written, and a fraction is kept as it is.
    EXPECT_EQ(framed->Border(), glm::vec4(1.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_FALSE(noted->HasBorder()) << "other text entries are not borders";
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SdlImageLoaderTest, ABorderThatCannotBeReadIsReportedAndThePictureStretchesWhole) {
    // Not a number, too few, too many, a negative one, and "nan". The last can be parsed as a
    // number, yet compares false with everything, so a check for values below zero alone would let
    // it through.
    const char* borders[] = {"wide", "1 2 3", "1 2 3 4 5", "-1 0 0 0", "nan 0 0 0"};
    int index = 0;
    for (const char* border : borders) {
        SCOPED_TRACE(border);
        // A name of its own for each case, so that no case is answered with a sprite already
        // loaded for another.
        const std::string name = "Bad" + std::to_string(index++);
        WritePictureWithText(name, "Border", border);
        LogCapture log;
        const Engine::Sprite* sprite = Engine::Resources::Load<Engine::Sprite>("Sprites/" + name);
        ASSERT_NE(sprite, nullptr) << "the picture itself is fine";
        EXPECT_FALSE(sprite->HasBorder());
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(name + ".png"));
    }
}

TEST_F(SdlImageLoaderTest, ABrokenPictureIsOneErrorNamingItsFile) {
    const struct {
        const char* name;
        // A std::string because the truncated picture contains zero bytes, at which a C string
        // would end. Its length of 20 covers the signature (8), the chunk's length (4), its type
        // (4) and the width (4), and stops before the height.
        std::string bytes;
    } cases[] = {
        {"Garbage", "this is not a picture at all"},
        {"Empty", ""},
        {"Truncated", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.name);
        WriteBytes(std::string("Sprites/") + broken.name + ".png", broken.bytes);
        LogCapture log;
        EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>(std::string("Sprites/") + broken.name), nullptr);
        // The failure is remembered under its path: asking again gives null without another
        // message.
        EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>(std::string("Sprites/") + broken.name), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u) << "reported once, however often it is asked for";
        EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error);
        EXPECT_NE(log.Entries()[0].Message.find(std::string(broken.name) + ".png"), std::string::npos)
            << log.Entries()[0].Message;
    }
}

TEST_F(SdlImageLoaderTest, APictureClaimingAHugeSizeIsRefusedBeforeItIsDecoded) {
    WritePicture("Huge");
    const auto file = _folder / "Sprites" / "Huge.png";
    std::ifstream in(file, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    png.replace(16, 8, BigEndian(100000) + BigEndian(100000));  // IHDR's width and height
    std::ofstream(file, std::ios::binary) << png;

    LogCapture log;
    EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>("Sprites/Huge"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Huge.png"));
    // That is 10,000,000,000 pixels, more than 32 bits can count and 40 GB at four bytes each.
    // Finding the claimed size in the message shows that the header was read and judged.
    EXPECT_TRUE(log.Contains("100000 x 100000 pixels"));
}

// A small file may decode to a huge picture: pictures past the most pixels are refused from their
// header, before any memory is taken for them.
TEST_F(SdlImageLoaderTest, APictureOfMorePixelsThanTheGameHoldsIsRefusedBeforeItIsDecoded) {
    struct Case {
        int Width;
        int Height;
        bool Taken;
    };
    // The limit is on the product, not on a side: 2048 x 2048 and 8192 x 512 both come to exactly
    // 4194304 and are taken, while 2049 x 2048 = 4196352 and 8192 x 513 = 4202496 are just past
    // it.
    for (const Case& c : std::vector<Case>{{2048, 2048, true},
                                           {8192, 512, true},
                                           {2049, 2048, false},
                                           {8192, 8192, false},
                                           {8192, 513, false}}) {
        SCOPED_TRACE(fmt::format("{} x {}", c.Width, c.Height));
        // Lets the previous case's picture go, so the budget for all pictures together can't be
        // what refuses this one.
        Engine::Resources::UnloadAll();
        const std::string name = fmt::format("Plain{}x{}", c.Width, c.Height);
        if (c.Taken) {
            WritePlainPicture(name, c.Width, c.Height);
        } else {
            // Only the header claims the size; were the pixels decoded, the picture would be broken.
            WritePicture(name);
            ClaimSize(name, c.Width, c.Height);
        }
        LogCapture log;
        const Engine::Sprite* sprite = Engine::Resources::Load<Engine::Sprite>("Sprites/" + name);
        EXPECT_EQ(sprite != nullptr, c.Taken);
        if (c.Taken) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->GetTexture()->Width(), c.Width);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            // There is one error in all, so the file's name and the limit must stand in the same
            // message.
            EXPECT_EQ(log.Count(LogLevel::Error, name + ".png"), 1);
            EXPECT_EQ(log.Count(LogLevel::Error, "the game takes at most 4194304 (2048 x 2048)"), 1);
        }
    }
}

// All pictures together stay within a budget: past it, a picture is refused; once pictures are let
// go, there is room again.
TEST_F(SdlImageLoaderTest, PicturesPastTheBudgetForAllOfThemAreRefused) {
    constexpr int kSide = 2048;
    constexpr std::int64_t kPixels = std::int64_t{kSide} * kSide;
    // Counts how many whole pictures still fit, allowing for textures already alive. With none
    // alive and the budget of 16777216 quoted below, that is 16777216 / 4194304 = 4. The division
    // rounds down, so the space left over is too small for one more.
    const std::int64_t fit =
        (Platform::SdlImageLoader::kPixelBudget - Engine::Texture::PixelsAlive()) / kPixels;
    ASSERT_GE(fit, 1);
    // Runs up to and including fit, which writes one file more than there is room for; the last
    // one is to be refused.
    for (int i = 0; i <= fit; ++i) {
        WritePlainPicture(fmt::format("Big{}", i), kSide, kSide);
    }
    LogCapture log;
    for (int i = 0; i < fit; ++i) {
        // The pointers aren't kept here: Resources holds the sprites, so their pixels add up until
        // UnloadAll.
        EXPECT_NE(Engine::Resources::Load<Engine::Sprite>(fmt::format("Sprites/Big{}", i)), nullptr) << i;
    }
    const std::string last = fmt::format("Sprites/Big{}", fit);
    EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>(last), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "past the 16777216 pixels they may have together"), 1);

    Engine::Resources::UnloadAll();
    // The same path was refused a moment ago. UnloadAll clears that memory of the failure along
    // with the sprites, so the file is tried again.
    EXPECT_NE(Engine::Resources::Load<Engine::Sprite>(last), nullptr)
        << "room again once pictures are let go";
}

TEST_F(SdlImageLoaderTest, TheSpriteRegistryShowsThePlaceholderForAMissingOrBrokenPicture) {
    WritePicture("Good");
    WriteBytes("Sprites/Broken.png", "not a picture");
    // Has to be on disk before Instance() is called, which reads the registry from the assets
    // folder.
    WriteBytes("GameResources.json", R"({"$type": "GameResources", "_spritesData": [
        {"Key": "good", "Value": {"asset": "Sprites/Good"}},
        {"Key": "broken", "Value": {"asset": "Sprites/Broken"}},
        {"Key": "missing", "Value": {"asset": "Sprites/Missing"}}]})");
    LogCapture log;
    const Game::GameResources* resources = Game::GameResources::Instance();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->GetSprite("good")->GetTexture()->Width(), 3);
    // Compared by address: both bad entries must give the one shared placeholder sprite.
    EXPECT_EQ(resources->GetSprite("broken"), resources->Placeholder());
    EXPECT_EQ(resources->GetSprite("missing"), resources->Placeholder());
    // Two bad entries, two errors: the lookups above must add none of their own.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Broken.png"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"missing\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Sprites/Missing"), 1) << "a missing picture is named too";
}

}  // namespace
