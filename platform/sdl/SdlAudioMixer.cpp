#include "platform/sdl/SdlAudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/core.h>

namespace Platform {
namespace {

// Every sound the game makes is short or one music loop; this many play at once before the mixer
// grows its channel list.
constexpr int kChannels = 16;
// About 23 ms at 44.1 kHz: short enough that a click follows the tap, long enough not to stutter.
constexpr int kBufferSamples = 1024;
// The mixer keeps this rate whatever the device's own, and SDL converts its output as one endless
// stream: the music is made at this rate, so it loads as it was made and its loop stays seamless
// (converting a clip as it loads treats its end as silence, and the seam would click).
constexpr int kFrequency = 44100;

SdlAudioMixer::Output g_output = SdlAudioMixer::Output::Closed;

// Closes the mixer at exit, so the audio thread is gone before the process tears down.
struct CloseAtExit {
    ~CloseAtExit() { SdlAudioMixer::Close(); }
} g_closeAtExit;

bool OpenMixer(std::string& error) {
    if (Mix_OpenAudioDevice(kFrequency, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, kBufferSamples, nullptr,
                            0) != 0) {
        error = Mix_GetError();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    return true;
}

}  // namespace

SdlAudioMixer::Output SdlAudioMixer::Current() {
    return g_output;
}

bool SdlAudioMixer::OpenSpeakers(std::string& error) {
    if (g_output == Output::Speakers) {
        return true;
    }
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (!OpenMixer(error)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_output = Output::Speakers;
    return true;
}

bool SdlAudioMixer::EnsureOpen(std::string& error) {
    if (g_output != Output::Closed) {
        return true;
    }
    // The driver is chosen when the audio subsystem starts, over SDL_AUDIODRIVER too; the hint is
    // reset at once so that a later OpenSpeakers picks the machine's own driver again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        error = fmt::format("SDL's silent audio driver does not start ({})", SDL_GetError());
        return false;
    }
    if (!OpenMixer(error)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_output = Output::Nowhere;
    return true;
}

void SdlAudioMixer::Close() {
    if (g_output == Output::Closed) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The last SDL user tidies SDL away (the window does the same when it closes last).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
    g_output = Output::Closed;
}

SdlAudioMixer::Format SdlAudioMixer::CurrentFormat() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (g_output == Output::Closed || Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        return {};
    }
    return {frequency, channels, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8)};
}

}  // namespace Platform
