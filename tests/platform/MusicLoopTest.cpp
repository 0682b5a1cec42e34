#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/sdl/SdlAudioClip.h"
#include "platform/sdl/SdlAudioMixer.h"
#include "platform/web/SoundDecoder.h"
#include "tests/testing/Harness.h"
#include "tests/testing/LoopSeam.h"

namespace {

using Testing::LoopSeam;

// The rate of the synthetic loops, and the one the music is made at.
constexpr int kRate = 44100;

// The join of a loop that plays on without a seam: no silence, no swell, and a bend no sharper than
// a few times the sharpest of the music around it. Lossy encoding leaves the join a little rougher
// than the music (it rounds the end and the start apart); a click bends it tens of times as sharply.
constexpr float kSharpestJoin = 3.0f;
constexpr float kLongestGap = 0.002f;
constexpr float kLargestLevelJump = 2.0f;

std::vector<float> Sine(float hz, float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
    }
    return samples;
}

// The measures themselves, on loops whose faults are known: each fault is seen, a clean join passes.
TEST(LoopSeamTest, TellsACleanJoinFromAClickAGapAndAFade) {
    // 441 Hz repeats every 100 samples: one second of it is whole cycles and joins cleanly.
    const std::vector<float> whole = Sine(441.0f, 1.0f);
    // A quarter cycle short: it wraps from its trough straight to zero.
    const std::vector<float> cut(whole.begin(), whole.end() - 25);
    // Nine whole cycles (20 ms) silenced, so that the tone stops and starts where it crosses zero.
    constexpr std::ptrdiff_t kSilenced = 900;
    std::vector<float> silentEnd = whole;
    std::fill(silentEnd.end() - kSilenced, silentEnd.end(), 0.0f);
    std::vector<float> silentStart = whole;
    std::fill(silentStart.begin(), silentStart.begin() + kSilenced, 0.0f);
    // Fades to a tenth over its last half second (a tail that does not wrap round), then starts
    // again at full level.
    std::vector<float> fadedEnd = whole;
    const std::size_t fade = kRate / 2;
    for (std::size_t i = 0; i < fade; ++i) {
        fadedEnd[fadedEnd.size() - 1 - i] *= 0.1f + 0.9f * static_cast<float>(i) / static_cast<float>(fade);
    }
    const std::vector<float> silence(kRate, 0.0f);

    const struct {
        const char* name;
        const std::vector<float>& samples;
        bool clicks;
        bool gap;
        bool jumps;
    } cases[] = {
        {"whole cycles", whole, false, false, false},
        {"cut mid-cycle", cut, true, false, false},
        {"20 ms of silence at the end", silentEnd, false, true, false},
        {"20 ms of silence at the start", silentStart, false, true, false},
        // Its swing grows tenfold from one sample to the next: a click as well as a swell.
        {"faded to a tenth at the end", fadedEnd, true, false, true},
        {"silence", silence, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoopSeam seam(c.samples, kRate);
        EXPECT_EQ(seam.ClickRatio() > kSharpestJoin, c.clicks) << seam.ClickRatio();
        EXPECT_EQ(seam.GapSeconds() >= kLongestGap, c.gap) << seam.GapSeconds();
        EXPECT_EQ(seam.LevelJump() > kLargestLevelJump, c.jumps) << seam.LevelJump();
    }
}

std::filesystem::path MusicFile(const char* name) {
    return Testing::Harness::ProjectAssets() / "Sounds" / (std::string(name) + ".ogg");
}

// The first channel as the browser build decodes the file.
std::vector<float> DecodedForTheWeb(const char* name) {
    std::ifstream in(MusicFile(name), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    std::string error;
    const auto sound = Platform::SoundDecoder::Decode(bytes, error);
    EXPECT_TRUE(sound.has_value()) << error;
    if (!sound) {
        return {};
    }
    EXPECT_EQ(sound->SampleRate, kRate);
    return {sound->Samples.begin(), sound->Samples.begin() + static_cast<std::ptrdiff_t>(sound->Frames())};
}

float Level(const std::vector<float>& samples) {
    double sum = 0.0;
    for (const float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

class MusicLoopTest : public ::testing::TestWithParam<const char*> {};

// On the desktop the mixer plays the clip decoded into its own format (rate and channels converted),
// so the seam is measured there too, on the first channel.
TEST_P(MusicLoopTest, TheEndFlowsIntoTheStartAsEachPlatformPlaysIt) {
    std::string error;
    const auto clip = Platform::SdlAudioClip::Load(MusicFile(GetParam()).string(), error);
    ASSERT_NE(clip, nullptr) << error;
    const Platform::SdlAudioMixer::Format format = Platform::SdlAudioMixer::CurrentFormat();
    ASSERT_EQ(format.BytesPerSample, 2) << "the mixer's samples are read as 16-bit";
    const Mix_Chunk& chunk = *clip->Chunk();
    const std::size_t frames = chunk.alen / static_cast<std::size_t>(2 * format.Channels);
    std::vector<float> desktop(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t sample = 0;
        std::memcpy(&sample, chunk.abuf + i * static_cast<std::size_t>(2 * format.Channels), sizeof sample);
        desktop[i] = static_cast<float>(sample) / 32768.0f;
    }
    const std::vector<float> web = DecodedForTheWeb(GetParam());
    ASSERT_FALSE(web.empty());

    const struct {
        const char* platform;
        const std::vector<float>& samples;
        int rate;
    } played[] = {{"desktop", desktop, format.Frequency}, {"web", web, kRate}};
    ASSERT_EQ(format.Frequency, kRate) << "the desktop plays the music at the rate it was made at";
    for (const auto& p : played) {
        SCOPED_TRACE(p.platform);
        const LoopSeam seam(p.samples, p.rate);
        EXPECT_LE(seam.ClickRatio(), kSharpestJoin);
        EXPECT_LT(seam.GapSeconds(), kLongestGap);
        EXPECT_LE(seam.LevelJump(), kLargestLevelJump);
    }
    // The same music with its loop point a little early clicks: the measure tells this music's seam.
    for (const float early : {0.001f, 0.005f, 0.02f}) {
        SCOPED_TRACE(early);
        const auto cut = static_cast<std::size_t>(early * static_cast<float>(kRate));
        EXPECT_GT(LoopSeam(std::span(web).first(web.size() - cut), kRate).ClickRatio(), kSharpestJoin);
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedMusic, MusicLoopTest, ::testing::Values("Background", "BackgroundQuiet"));

// The music under the result windows is clearly softer than the music of play, and neither clips.
TEST(MusicLevelTest, TheQuietVariantIsSofterAndNeitherClips) {
    const std::vector<float> play = DecodedForTheWeb("Background");
    const std::vector<float> quiet = DecodedForTheWeb("BackgroundQuiet");
    ASSERT_FALSE(play.empty());
    ASSERT_FALSE(quiet.empty());
    const float softerDb = 20.0f * std::log10(Level(play) / Level(quiet));
    EXPECT_GE(softerDb, 4.0f);
    EXPECT_LE(softerDb, 12.0f) << "still heard under the window";
    EXPECT_LT(Peak(play), 0.95f);
    EXPECT_LT(Peak(quiet), 0.95f);
}

}  // namespace
