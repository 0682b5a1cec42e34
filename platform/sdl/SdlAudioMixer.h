#pragma once

#include <string>

namespace Platform {

// The game's one SDL_mixer device. It plays on the speakers, or, in headless runs, tests and on a
// machine without sound, on SDL's dummy driver: that plays into nothing but still decodes clips into
// the mixer's format, so every sound file is checked wherever the game runs.
class SdlAudioMixer {
  public:
    enum class Output { Closed, Speakers, Nowhere };

    static Output Current();
    // Opens the speakers, replacing a mixer that plays nowhere (clips decoded for it stay usable,
    // both devices being opened in the same format). False with `error` set when no device opens;
    // the mixer is then closed.
    static bool OpenSpeakers(std::string& error);
    // Makes sure a mixer is open, opening the one that plays nowhere when none is. False with
    // `error` set when not even that one opens.
    static bool EnsureOpen(std::string& error);
    // Stops every sound and closes the device.
    static void Close();

    // Samples per second, output channels and bytes per sample of the open mixer (all 0 when closed).
    struct Format {
        int Frequency = 0;
        int Channels = 0;
        int BytesPerSample = 0;
    };
    static Format CurrentFormat();
};

}  // namespace Platform
