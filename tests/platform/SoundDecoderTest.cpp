/*
 * Checks SoundDecoder against two measures: WAV files built in memory, whose levels are known
 * beforehand, and the length SdlAudioClip reports for the same file on disk. The Append helpers
 * lay down little-endian bytes, Wav puts a header before them, and the result goes to Decode
 * without touching the disk. Refused inputs are made by cutting good files short or by declaring
 * odd formats. Paths under assets are relative, so the source folder has to be the working
 * directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlAudioClip.h"
#include "platform/web/SoundDecoder.h"

namespace Platform {
namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers that need real
// content check the size.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The low byte goes first, as WAV wants, whatever the host's own order: 22050 is 0x5622 and goes
// in as 0x22, 0x56. Bits above the sixteenth are dropped.
void Append16(std::vector<unsigned char>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

// The low half goes first, so all four bytes end up little-endian.
void Append32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    Append16(bytes, value & 0xFFFF);
    Append16(bytes, value >> 16);
}

// The terminating zero stays out, since chunk names in a WAV are exactly four characters.
void AppendText(std::vector<unsigned char>& bytes, const char* text) {
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// A WAV file of the given format around `samples` (the data chunk's bytes as they stand).
std::vector<unsigned char> Wav(std::uint16_t format, int channels, int rate, int bits,
                               const std::vector<unsigned char>& samples) {
    std::vector<unsigned char> bytes;
    AppendText(bytes, "RIFF");
    // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of format chunk and 8
    // of data chunk header make 36, then the samples.
    Append32(bytes, static_cast<std::uint32_t>(36 + samples.size()));
    AppendText(bytes, "WAVEfmt ");
    // The length of the format chunk's body: the six fields that follow take 2 + 2 + 4 + 4 + 2 + 2
    // bytes.
    Append32(bytes, 16);
    Append16(bytes, format);
    Append16(bytes, static_cast<std::uint32_t>(channels));
    Append32(bytes, static_cast<std::uint32_t>(rate));
    // Bytes a second: 22050 frames of two 16-bit channels make 88200.
    Append32(bytes, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Append16(bytes, static_cast<std::uint32_t>(channels * bits / 8));
    Append16(bytes, static_cast<std::uint32_t>(bits));
    AppendText(bytes, "data");
    Append32(bytes, static_cast<std::uint32_t>(samples.size()));
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    return bytes;
}

TEST(SoundDecoder, WavSamplesOfEveryWidthBecomeTheSameLevels) {
    constexpr float kHalf = 0.5f;
    std::vector<unsigned char> float32;
    for (const float value : {kHalf, -kHalf, 0.0f, 1.0f}) {
        std::uint32_t raw = 0;
        // Copies the float's bit pattern; a cast would turn 0.5 into the integer 0.
        std::memcpy(&raw, &value, sizeof(raw));
        Append32(float32, raw);
    }
    // Each row spells the same four levels in its own width. 8-bit samples are unsigned with
    // silence at 128, so 192 is (192 - 128) / 128 = 0.5; the wider integers are signed, so 0x4000
    // of 0x8000 is 0.5 too.
    const struct {
        const char* name;
        std::uint16_t format;
        int bits;
        std::vector<unsigned char> samples;  // +half, -half, 0, most
    } cases[] = {
        {"8-bit", 1, 8, {192, 64, 128, 255}},
        {"16-bit", 1, 16, {0x00, 0x40, 0x00, 0xC0, 0, 0, 0xFF, 0x7F}},
        {"24-bit", 1, 24, {0, 0, 0x40, 0, 0, 0xC0, 0, 0, 0, 0xFF, 0xFF, 0x7F}},
        {"32-bit", 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"float", 3, 32, float32},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        // Two channels of two frames: left +half then 0, right -half then the most.
        std::string error;
        const auto sound =
            SoundDecoder::Decode(Wav(sample.format, 2, 22050, sample.bits, sample.samples), error);
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->SampleRate, 22050);
        EXPECT_EQ(sound->Channels, 2);
        ASSERT_EQ(sound->Frames(), 2u);
        // One quantisation step of the width, 1/128 for 8 bits, which is just how far the highest
        // level, 127/128, lies below 1. The cap at 23 matches a float's precision and keeps the
        // shift within an int for 32 bits.
        const float step = 1.0f / static_cast<float>(1 << (sample.bits - 1 < 23 ? sample.bits - 1 : 23));
        EXPECT_NEAR(sound->Samples[0], kHalf, step) << "left, first frame";
        EXPECT_NEAR(sound->Samples[1], 0.0f, step) << "left, second frame";
        // The file interleaves its channels but Samples holds them one after the other, so index 2
        // is the right channel's first frame, the second value in the file.
        EXPECT_NEAR(sound->Samples[2], -kHalf, step) << "right, first frame";
        EXPECT_NEAR(sound->Samples[3], 1.0f, step) << "right, second frame";
    }
}

TEST(SoundDecoder, ADamagedOrForeignSoundIsRefusedWithAReason) {
    const std::vector<unsigned char> good = Wav(1, 1, 22050, 16, {1, 2, 3, 4});
    // One byte less than the data chunk's header promises: 3 sample bytes where it says 4.
    const std::vector<unsigned char> cut(good.begin(), good.end() - 1);
    std::vector<unsigned char> oggHeader;
    AppendText(oggHeader, "OggS and then nothing a decoder could read");
    // The shipped music loop cut off in the copy: the decoder would play the part it has.
    std::vector<unsigned char> oggCut = ReadBytes("assets/Sounds/BackgroundQuiet.ogg");
    ASSERT_GT(oggCut.size(), 1000u) << "run from the source folder, where assets/ is";
    oggCut.resize(oggCut.size() / 2);
    // The prefixes of the good file stop at chunk edges: 12 bytes hold the RIFF header alone, and
    // 36 add the format chunk (8 + 16) but no data chunk. The nine-channel case carries 18 bytes,
    // one whole 16-bit frame, so that only the channel count stands out.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "neither a WAV nor an Ogg Vorbis file"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an Ogg Vorbis file"},
        {"cut short", cut, "ends inside its \"data\" chunk"},
        {"header alone", {good.begin(), good.begin() + 12}, "no format chunk"},
        {"no data", {good.begin(), good.begin() + 36}, "no samples"},
        {"compressed", Wav(2, 1, 22050, 4, {1, 2}), "format the game does not play"},
        {"twelve bits", Wav(1, 1, 22050, 12, {1, 2}), "format the game does not play"},
        {"no channels", Wav(1, 0, 22050, 16, {}), "0 channels"},
        {"too many channels", Wav(1, 9, 22050, 16, std::vector<unsigned char>(18)), "9 channels"},
        {"too slow", Wav(1, 1, 100, 16, {1, 2}), "100 samples a second"},
        {"Ogg without Vorbis", oggHeader, "a damaged Ogg file"},
        {"Ogg cut short", oggCut, "a damaged Ogg file: page"},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.name);
        std::string error;
        EXPECT_FALSE(SoundDecoder::Decode(broken.bytes, error));
        // Only a part of the message is compared, so its wording around the reason may change.
        EXPECT_NE(error.find(broken.reason), std::string::npos) << error;
    }
}

// The desktop's clip of the same file, for its length.
float DesktopLength(const std::filesystem::path& file) {
    std::string error;
    const std::unique_ptr<SdlAudioClip> clip = SdlAudioClip::Load(file.string(), error);
    // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value.
    // The -1 then fails the caller's comparison as well.
    EXPECT_NE(clip, nullptr) << error;
    return clip != nullptr ? clip->Length() : -1.0f;
}

TEST(SoundDecoder, EveryShippedSoundLastsAsLongAsOnTheDesktop) {
    // Counted so that a walk that finds no sounds cannot pass.
    int sounds = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets")) {
        const auto extension = entry.path().extension();
        if (extension != ".wav" && extension != ".ogg") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        std::string error;
        const auto sound = SoundDecoder::Decode(ReadBytes(entry.path()), error);
        ASSERT_TRUE(sound) << error;
        // Five milliseconds are about 110 frames at 22050 a second.
        EXPECT_NEAR(sound->LengthSeconds(), DesktopLength(entry.path()), 0.005f);
        ++sounds;
    }
    EXPECT_GT(sounds, 3) << "run from the source folder, where assets/ is";
}

TEST(SoundDecoder, OggVorbisDecodesAsLongAsOnTheDesktop) {
    // Ogg files the game did not make: emscripten's package (the web build's toolchain) has some.
    const std::filesystem::path folder = "/usr/share/emscripten/tests/sounds";
    if (!std::filesystem::exists(folder)) {
        GTEST_SKIP() << folder << " is missing (tools/setup.sh --web installs emscripten)";
    }
    int sounds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ogg") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        std::string error;
        const auto sound = SoundDecoder::Decode(ReadBytes(entry.path()), error);
        ASSERT_TRUE(sound) << error;
        EXPECT_GT(sound->Frames(), 0u);
        EXPECT_NEAR(sound->LengthSeconds(), DesktopLength(entry.path()), 0.005f);
        // The length alone would not notice a decoder that returns the right number of zeros, so
        // the peak is checked too.
        float loudest = 0.0f;
        for (const float sample : sound->Samples) {
            loudest = std::max(loudest, std::abs(sample));
        }
        EXPECT_GT(loudest, 0.01f) << "a sound, not silence";
        // A lossy codec can overshoot full scale, so a peak somewhat above 1 is accepted.
        EXPECT_LE(loudest, 1.5f);
        ++sounds;
    }
    EXPECT_GT(sounds, 0);
}

}  // namespace
}  // namespace Platform
