#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// Turns the bytes of a WAV or Ogg Vorbis file into samples the browser can play, in the game's own
// code so that a damaged sound is refused as it loads, naming the file, as on the desktop, and so
// that every browser plays the same sounds (not all of them decode Ogg Vorbis themselves).
class SoundDecoder {
  public:
    // Samples from -1 to 1, channel after channel (all of the first channel's, then the second's).
    struct Sound {
        int SampleRate = 0;
        int Channels = 0;
        std::vector<float> Samples;

        std::size_t Frames() const {
            return Channels > 0 ? Samples.size() / static_cast<std::size_t>(Channels) : 0;
        }
        float LengthSeconds() const {
            return SampleRate > 0 ? static_cast<float>(Frames()) / SampleRate : 0.0f;
        }
    };

    // Most channels and the sample rates a file may have; others are not sounds the game makes.
    static constexpr int kMaximumChannels = 8;
    static constexpr int kMinimumSampleRate = 3000;
    static constexpr int kMaximumSampleRate = 384000;
    // Longest sound accepted, in seconds of samples at its rate: the game's music loop is well under.
    static constexpr int kLongestSeconds = 60 * 30;

    // The sound in `bytes`; nothing, with the reason in `error`, when it is neither a whole WAV file
    // (PCM of 8, 16, 24 or 32 bits, or 32-bit floats) nor an Ogg Vorbis one.
    static std::optional<Sound> Decode(std::span<const unsigned char> bytes, std::string& error);

  private:
    static std::optional<Sound> DecodeWav(std::span<const unsigned char> bytes, std::string& error);
    static std::optional<Sound> DecodeVorbis(std::span<const unsigned char> bytes, std::string& error);
};

}  // namespace Platform
