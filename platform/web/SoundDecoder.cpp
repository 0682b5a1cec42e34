/*
 * Decodes a whole WAV or Ogg Vorbis file held in memory into floats, stored channel after channel.
 * Decode chooses by the leading bytes; DecodeWav then walks the file's chunks itself, while
 * DecodeVorbis has the Ogg pages checked and lets stb_vorbis decode block by block. Both put the
 * channel count and rate through AcceptedFormat before they make samples, and the length through
 * AcceptedLength, so the two kinds of file share the same limits. A failure gives nothing back but
 * a reason in the error string.
 */
#include "platform/web/SoundDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <fmt/core.h>
#include <stb/stb_vorbis.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/Audio/OggPages.h"

namespace Platform {
namespace {

// Format tags of a WAV "fmt " chunk. The extensible one only says that the real tag stands further
// on, in the sub-format.
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Put together byte by byte, so neither the machine's byte order nor the alignment matters. Each
// byte is widened before its shift, as a promoted int shifted by 24 could run into its sign bit.
// The caller makes sure that four bytes are there.
std::uint32_t Little32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

std::uint16_t Little16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

bool StartsWith(std::span<const unsigned char> bytes, std::size_t at, std::string_view text) {
    // The size is tested first, so short input is a plain no and is not read past its end. A match
    // of "WAVE" at 8 also proves the 12 bytes that DecodeWav skips.
    return bytes.size() >= at + text.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// One sample of `bits` bits at `at`, from -1 to 1 (8-bit samples are unsigned, the others signed).
float ReadSample(const unsigned char* at, int bits, bool isFloat) {
    switch (bits) {
        case 8:
            // 0 becomes -1, 128 becomes 0 and 255 becomes about 0.992.
            return (static_cast<float>(at[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(Little16(at))) / 32768.0f;
        case 24: {
            // In the top three bytes of 32 bits, so that the sign is the int's own.
            const std::uint32_t raw =
                (std::uint32_t{at[0]} << 8) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 24);
            // The bytes 00 00 40 make 0x40000000, which is 0.5; 00 00 80 make 0x80000000, which is
            // -1.
            return static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.0f;
        }
        // Only 32 bits come here, since DecodeWav refuses other sizes. Floats are taken bit for
        // bit and not clamped, so a file's values beyond 1 stay as they are.
        default: {
            const std::uint32_t raw = Little32(at);
            if (isFloat) {
                float value = 0.0f;
                std::memcpy(&value, &raw, sizeof(value));
                return value;
            }
            return static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.0f;
        }
    }
}

bool AcceptedFormat(int channels, int sampleRate, std::string& error) {
    if (channels < 1 || channels > SoundDecoder::kMaximumChannels) {
        error = fmt::format("{} channels; the game plays 1 to {}", channels, SoundDecoder::kMaximumChannels);
        return false;
    }
    if (sampleRate < SoundDecoder::kMinimumSampleRate || sampleRate > SoundDecoder::kMaximumSampleRate) {
        error = fmt::format("{} samples a second; the game plays {} to {}", sampleRate,
                            SoundDecoder::kMinimumSampleRate, SoundDecoder::kMaximumSampleRate);
        return false;
    }
    return true;
}

bool AcceptedLength(std::size_t frames, int sampleRate, std::string& error) {
    // Needs a rate that AcceptedFormat has passed: a negative one would turn into a huge limit. At
    // the highest rate the product is 384000 * 1800 = 691200000, which fits even a 32-bit size_t.
    if (frames > static_cast<std::size_t>(sampleRate) * SoundDecoder::kLongestSeconds) {
        error = fmt::format("it lasts more than {} minutes", SoundDecoder::kLongestSeconds / 60);
        return false;
    }
    return true;
}

}  // namespace

std::optional<SoundDecoder::Sound> SoundDecoder::Decode(std::span<const unsigned char> bytes,
                                                        std::string& error) {
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
        return DecodeWav(bytes, error);
    }
    if (StartsWith(bytes, 0, "OggS")) {
        return DecodeVorbis(bytes, error);
    }
    error = "neither a WAV nor an Ogg Vorbis file";
    return std::nullopt;
}

std::optional<SoundDecoder::Sound> SoundDecoder::DecodeWav(std::span<const unsigned char> bytes,
                                                           std::string& error) {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    bool isFloat = false;
    bool haveFormat = false;
    // The chunks after "RIFF", its size and "WAVE": a four-letter type, a size, the data (padded to
    // an even length).
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view type(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const std::size_t size = Little32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        // The loop's condition keeps body within the file, so this subtraction cannot wrap,
        // whereas body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            error = fmt::format("the file ends inside its \"{}\" chunk (damaged or cut short)", type);
            return std::nullopt;
        }
        if (type == "fmt ") {
            if (size < 16) {
                error = "its format chunk is too short";
                return std::nullopt;
            }
            std::uint16_t tag = Little16(bytes.data() + body);
            channels = Little16(bytes.data() + body + 2);
            // Capped before the cast, so that a huge rate stays positive; AcceptedFormat then
            // refuses it as too high.
            sampleRate =
                static_cast<int>(std::min<std::uint32_t>(Little32(bytes.data() + body + 4), 1u << 30));
            const int blockAlign = Little16(bytes.data() + body + 12);
            bits = Little16(bytes.data() + body + 14);
            // The sub-format starts at byte 24 of the chunk, hence the 26 bytes. A shorter
            // extensible chunk keeps its tag and is refused below.
            if (tag == kExtensible && size >= 26) {
                tag = Little16(bytes.data() + body + 24);  // the sub-format's first two bytes
            }
            isFloat = tag == kFloat;
            const bool pcmBits = tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            if (!pcmBits && !(isFloat && bits == 32)) {
                error = fmt::format("its samples are in a format the game does not play (format {}, {} bits)",
                                    tag, bits);
                return std::nullopt;
            }
            if (!AcceptedFormat(channels, sampleRate, error)) {
                return std::nullopt;
            }
            // The sample loop steps by tightly packed frames, so any other block size is refused:
            // 2 channels of 16 bits must give 4.
            if (blockAlign != channels * bits / 8) {
                error = "its format chunk contradicts itself (block size)";
                return std::nullopt;
            }
            haveFormat = true;
        } else if (type == "data") {
            // The frame size comes from the format, so the format must stand first. Once
            // haveFormat is set, channels and bits have passed their checks and the division below
            // cannot be by zero.
            if (!haveFormat) {
                error = "its samples come before their format";
                return std::nullopt;
            }
            const std::size_t frameBytes =
                static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
            // Bytes short of a full frame at the end are dropped: 10 bytes in frames of 4 give 2
            // frames.
            const std::size_t frames = size / frameBytes;
            if (!AcceptedLength(frames, sampleRate, error)) {
                return std::nullopt;
            }
            Sound sound{sampleRate, channels,
                        std::vector<float>(frames * static_cast<std::size_t>(channels))};
            for (std::size_t frame = 0; frame < frames; ++frame) {
                const unsigned char* from = bytes.data() + body + frame * frameBytes;
                for (int channel = 0; channel < channels; ++channel) {
                    // The file interleaves its channels and Sound does not. With 100 frames, frame
                    // 5 of channel 1 lands at index 105.
                    sound.Samples[static_cast<std::size_t>(channel) * frames + frame] =
                        ReadSample(from + static_cast<std::ptrdiff_t>(channel) * (bits / 8), bits, isFloat);
                }
            }
            return sound;
        }
        // Steps over the padding byte of an odd chunk: a body at 44 with 5 bytes leads to 50, not
        // 49.
        at = body + size + (size & 1);
    }
    error = haveFormat ? "it has no samples (no data chunk)" : "it has no format chunk";
    return std::nullopt;
}

std::optional<SoundDecoder::Sound> SoundDecoder::DecodeVorbis(std::span<const unsigned char> bytes,
                                                              std::string& error) {
    // stb_vorbis takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "the file is too large";
        return std::nullopt;
    }
    if (!Engine::OggPages::AreWhole(bytes, error)) {
        error = fmt::format("a damaged Ogg file: {}", error);
        return std::nullopt;
    }
    int openError = 0;
    // The deleter closes the decoder on every return below. It reads from the caller's bytes as it
    // goes, so they must outlive it.
    const std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &openError, nullptr),
        &stb_vorbis_close);
    if (vorbis == nullptr) {
        error = fmt::format("not a readable Ogg Vorbis stream (stb_vorbis error {})", openError);
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    // A rate too large for an int turns negative in the cast and is refused as too low.
    if (!AcceptedFormat(info.channels, static_cast<int>(info.sample_rate), error)) {
        return std::nullopt;
    }
    Sound sound{static_cast<int>(info.sample_rate), info.channels, {}};
    // Decoded a block at a time, so that a stream's length need not be trusted before it is read.
    std::vector<std::vector<float>> channels(static_cast<std::size_t>(info.channels));
    for (;;) {
        float** block = nullptr;
        // The block belongs to the decoder and holds only until the next call, so it is copied at
        // once. Zero frames can mean the end or an error; the check after the loop tells which.
        const int frames = stb_vorbis_get_frame_float(vorbis.get(), nullptr, &block);
        if (frames <= 0) {
            break;
        }
        for (int channel = 0; channel < info.channels; ++channel) {
            channels[static_cast<std::size_t>(channel)].insert(
                channels[static_cast<std::size_t>(channel)].end(), block[channel], block[channel] + frames);
        }
        // Checked after every block, so an overlong stream is given up at most one block past the
        // limit.
        if (!AcceptedLength(channels[0].size(), sound.SampleRate, error)) {
            return std::nullopt;
        }
    }
    if (stb_vorbis_get_error(vorbis.get()) != VORBIS__no_error || channels[0].empty()) {
        error = "the Ogg Vorbis stream is damaged or holds no sound";
        return std::nullopt;
    }
    // The channels can be joined only now, as the second one's place depends on the full length of
    // the first.
    for (const std::vector<float>& channel : channels) {
        sound.Samples.insert(sound.Samples.end(), channel.begin(), channel.end());
    }
    return sound;
}

}  // namespace Platform
