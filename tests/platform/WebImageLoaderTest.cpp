/*
 * Runs the browser's picture loader and the desktop's over the same files and demands the same
 * outcome, be it a sprite or a refusal. The desktop's result is the yardstick, so most cases do
 * not say whether a file should load. Inputs are the shipped pictures and variants of one of them,
 * patched at byte level with the helpers for PNG's number order and checksum. LoadWith collects
 * each loader's result, and ExpectSameAsDesktop compares the two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "platform/sdl/SdlImageLoader.h"
#include "platform/web/WebImageLoader.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores numbers with the highest byte first: 100000 is 0x000186A0 and becomes 00 01 86 A0.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The CRC-32 that PNG puts after each chunk, worked out bit by bit from the low end, starting from
// all ones and inverted at the end.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast stops a negative char from being sign-extended: 0x89 would otherwise flip the
        // upper 24 bits too.
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - 1 is all ones and 0 - 0 is zero, so the polynomial is mixed in only when the bit
            // shifted out was set.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// `png` with a text entry "keyword" = "text" after its header, as the art script writes a border.
std::string WithText(std::string png, const std::string& keyword, const std::string& text) {
    // A zero byte parts the keyword from the text. It is built as a string of length one, because
    // appending a "\0" literal would add nothing.
    const std::string data = keyword + std::string(1, '\0') + text;
    // The length covers the data alone, not the type: "Border" with "1 0 1 0.5" gives 6 + 1 + 9 =
    // 16.
    std::string chunk = BigEndian(static_cast<std::uint32_t>(data.size())) + "tEXt" + data;
    // The checksum covers type and data but not the length, hence the skip of four bytes.
    chunk += BigEndian(Crc32(chunk.substr(4)));
    constexpr std::size_t kAfterHeader = 8 + 4 + 4 + 13 + 4;  // signature, IHDR length, type, data, crc
    // The header chunk has to stay first in a PNG, so the new chunk goes right behind it, at byte
    // 33.
    png.insert(kAfterHeader, chunk);
    return png;
}

// What a loader made of one file: its sprite, its error, and the errors it logged.
struct Loaded {
    std::unique_ptr<Engine::Sprite> Sprite;
    std::string Error;
    int LoggedErrors = 0;
};

template <class Loader>
Loaded LoadWith(const std::string& file) {
    // Set up before the load, so that errors logged during it are counted.
    LogCapture log;
    Loaded loaded;
    loaded.Sprite = Loader::Load(file, loaded.Error);
    loaded.LoggedErrors = log.Count(LogLevel::Error);
    return loaded;
}

// The browser's loader gives the desktop's sprite for every file: the same pixels, bottom row first,
// the same border, the same name; and refuses the files the desktop refuses.
void ExpectSameAsDesktop(const std::string& file) {
    SCOPED_TRACE(file);
    const Loaded desktop = LoadWith<Platform::SdlImageLoader>(file);
    const Loaded web = LoadWith<Platform::WebImageLoader>(file);
    EXPECT_EQ(web.LoggedErrors, desktop.LoggedErrors);
    // Checked before either sprite is touched; past the early return below both are known to
    // exist.
    ASSERT_EQ(web.Sprite != nullptr, desktop.Sprite != nullptr) << web.Error << " / " << desktop.Error;
    if (desktop.Sprite == nullptr) {
        EXPECT_FALSE(web.Error.empty());
        return;
    }
    const Engine::Texture& expected = *desktop.Sprite->GetTexture();
    const Engine::Texture& actual = *web.Sprite->GetTexture();
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    // This form of std::equal reads as many pixels from the second range as the first one has, so
    // the sizes have to be asserted equal beforehand.
    EXPECT_TRUE(std::equal(actual.Pixels32().begin(), actual.Pixels32().end(), expected.Pixels32().begin()));
    EXPECT_EQ(web.Sprite->Border(), desktop.Sprite->Border());
    EXPECT_EQ(web.Sprite->TextureRect().Width, desktop.Sprite->TextureRect().Width);
    EXPECT_EQ(web.Sprite->Pivot(), desktop.Sprite->Pivot());
    EXPECT_EQ(web.Sprite->Name(), desktop.Sprite->Name());
}

TEST(WebImageLoader, EveryShippedPictureDecodesAsOnTheDesktop) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets")) {
        if (entry.path().extension() == ".png") {
            // An ASSERT inside the helper leaves only the helper, so the remaining pictures are
            // still compared.
            ExpectSameAsDesktop(entry.path().string());
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 10) << "run from the source folder, where assets/ is";
}

TEST(WebImageLoader, BordersAndBrokenFilesAreReadAsOnTheDesktop) {
    Testing::TempDir folder;
    std::string shipped;
    // Takes whichever picture the walk meets first. Its order is unspecified, so the cases may not
    // depend on which one it is.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets")) {
        if (entry.path().extension() == ".png") {
            shipped = ReadBytes(entry.path());
            break;
        }
    }
    ASSERT_FALSE(shipped.empty());
    std::string huge = shipped;
    // The two numbers start at byte 16, after the signature (8), the chunk's length (4) and its
    // type (4), and take four bytes each.
    huge.replace(16, 8, BigEndian(100000) + BigEndian(100000));  // IHDR's width and height
    std::string noPixels = shipped;
    noPixels.resize(8 + 25);  // the signature and the header chunk alone
    // "Truncated" passes its length of 20 explicitly because the literal contains zero bytes; it
    // ends right after the header's width.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Framed", WithText(shipped, "Border", "1 0 1 0.5")},
        {"Noted", WithText(shipped, "Comment", "drawn by hand")},
        {"Wide", WithText(shipped, "Border", "wide")},
        {"Three", WithText(shipped, "Border", "1 2 3")},
        {"Negative", WithText(shipped, "Border", "-1 0 0 0")},
        {"NotANumber", WithText(shipped, "Border", "nan 0 0 0")},
        {"Garbage", "this is not a picture at all"},
        {"Empty", ""},
        {"Truncated", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)},
        {"NoPixels", noPixels},
        {"HalfPixels", shipped.substr(0, shipped.size() / 2)},
        {"Huge", huge},
    };
    for (const auto& picture : cases) {
        const auto file = folder / (std::string(picture.name) + ".png");
        std::ofstream(file, std::ios::binary) << picture.bytes;
        ExpectSameAsDesktop(file.string());
    }
}

TEST(WebImageLoader, ARefusedPictureSaysWhy) {
    Testing::TempDir folder;
    const auto garbage = folder / "Garbage.png";
    std::ofstream(garbage, std::ios::binary) << "not a picture";
    std::string error;
    EXPECT_EQ(Platform::WebImageLoader::Load(garbage.string(), error), nullptr);
    // Compared in full, so a change to the message has to be made here too.
    EXPECT_EQ(error, "not a PNG picture (the file does not start as one)");
    EXPECT_EQ(Platform::WebImageLoader::Load((folder / "Missing.png").string(), error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
