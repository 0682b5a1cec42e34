#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Audio/AudioClip.h"

struct Mix_Chunk;

namespace Platform {

// A sound decoded by SDL_mixer from a WAV or OGG file into the mixer's own format, ready to play.
class SdlAudioClip final : public Engine::AudioClip {
  public:
    ~SdlAudioClip() override;
    SdlAudioClip(const SdlAudioClip&) = delete;
    SdlAudioClip& operator=(const SdlAudioClip&) = delete;

    // Registers the loader for ".wav" and ".ogg" files with the resource store. Clips decode even
    // where nothing plays them (headless, no audio device), so a damaged sound file is reported
    // wherever the game runs.
    static void RegisterLoader();

    // Largest sound file decoded, in bytes (16 MB: a minute and a half of CD-quality WAV; the game's
    // own are under 400 KB). Decoding takes several times a file's size, and SDL_mixer fails badly
    // on files of hundreds of megabytes.
    static constexpr std::uintmax_t kMaximumFileBytes = std::uintmax_t{16} << 20;

    // The sound in `file`; nullptr with `error` set when it cannot be read or decoded, or is larger
    // than kMaximumFileBytes.
    static std::unique_ptr<SdlAudioClip> Load(const std::string& file, std::string& error);

    Mix_Chunk* Chunk() const { return _chunk; }

  private:
    explicit SdlAudioClip(Mix_Chunk* chunk);

    Mix_Chunk* _chunk;
};

}  // namespace Platform
