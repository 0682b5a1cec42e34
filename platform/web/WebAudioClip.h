#pragma once

#include <memory>
#include <string>

#include "engine/Audio/AudioClip.h"
#include "platform/web/SoundDecoder.h"

namespace Platform {

// A sound decoded from a WAV or OGG file, for the browser build. Its samples go to Web Audio as a
// buffer the first time it plays (the audio context exists only once the backend is open).
class WebAudioClip final : public Engine::AudioClip {
  public:
    ~WebAudioClip() override;
    WebAudioClip(const WebAudioClip&) = delete;
    WebAudioClip& operator=(const WebAudioClip&) = delete;

    // Registers the loader for ".wav" and ".ogg" files with the resource store. Clips decode even
    // where nothing plays them (headless, no Web Audio), so a damaged sound file is reported wherever
    // the game runs.
    static void RegisterLoader();

    // The sound in `file`; nullptr with `error` set when it cannot be read or decoded.
    static std::unique_ptr<WebAudioClip> Load(const std::string& file, std::string& error);

    const SoundDecoder::Sound& Sound() const { return _sound; }

  private:
    explicit WebAudioClip(SoundDecoder::Sound sound);

    SoundDecoder::Sound _sound;
};

}  // namespace Platform
