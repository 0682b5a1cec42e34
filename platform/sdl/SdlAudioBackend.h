#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Audio/AudioBackend.h"

namespace Platform {

// The game's audio sources, heard through SDL_mixer. Every sound a source starts gets a mixer channel
// of its own, remembered with the source, so that the source's mute and volume reach its music and
// its one-shots while they play, and its Stop and its destruction silence all of them.
//
// Looping follows SDL_mixer's limits: a looping clip whose source stops looping ends at the end of
// the pass under way; a clip playing once whose source starts looping still ends, and loops from its
// next Play.
class SdlAudioBackend final : public Engine::AudioBackend {
  public:
    // Opens the speakers and makes this the current backend until it is destroyed. Without an audio
    // device it logs once that the game runs silent and gives nullptr; the silent backend stays
    // current, and clips still load.
    static std::unique_ptr<SdlAudioBackend> Open();

    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Play(const Engine::AudioSource& source) override;
    void PlayOneShot(const Engine::AudioSource& source, const Engine::AudioClip& clip,
                     float volumeScale) override;
    void Stop(const Engine::AudioSource& source) override;
    void Refresh(const Engine::AudioSource& source) override;
    bool IsPlaying(const Engine::AudioSource& source) const override;
    void Release(const Engine::AudioSource& source) override;

  private:
    SdlAudioBackend();

    // What plays on one mixer channel, and for which source.
    struct Channel {
        const Engine::AudioSource* Source = nullptr;  // null: the channel is free
        bool Main = false;                            // the source's clip (Play), not a one-shot
        bool Looping = false;
        float VolumeScale = 1.0f;
        std::uint32_t StartTicks = 0;  // SDL ticks, in milliseconds, when it started
        std::uint32_t LengthMs = 0;    // one pass of the clip
    };

    // A channel that plays nothing, growing the mixer's list when all are busy; -1 when it may not
    // grow any more.
    int FreeChannel();
    // Starts the chunk on a free channel for the source; -1 when none could take it.
    int Start(const Engine::AudioSource& source, const Engine::AudioClip& clip, bool main, bool loop,
              float volumeScale);
    void ApplyVolume(int channel) const;
    void ApplyPaused(int channel) const;
    bool Sounding(int channel) const;

    Engine::AudioBackend* _previous = nullptr;
    std::vector<Channel> _channels;
    bool _reportedFull = false;
};

}  // namespace Platform
