#pragma once

#include <memory>
#include <vector>

#include "engine/Audio/AudioBackend.h"

namespace Platform {

// The game's audio sources, heard through the browser's Web Audio. Every sound a source starts is a
// voice of its own (a buffer source through a gain), remembered with the source, so that the
// source's mute, volume and loop settings reach its music and its one-shots while they play, and its
// Stop and its destruction silence all of them.
//
// A browser keeps a page's audio suspended until the player touches it: the first touch, click or
// key resumes it, and what was started before begins then. While the game is in the background
// (Engine::Application::InBackground: a hidden tab, a locked phone) the audio is suspended, and it
// resumes when the game comes back.
class WebAudioBackend final : public Engine::AudioBackend {
  public:
    // Opens the page's audio and makes this the current backend until it is destroyed. Without Web
    // Audio (an old browser, a run under node) it logs once that the game runs silent and gives
    // nullptr; the silent backend stays current, and clips still load.
    static std::unique_ptr<WebAudioBackend> Open();

    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    void Play(const Engine::AudioSource& source) override;
    void PlayOneShot(const Engine::AudioSource& source, const Engine::AudioClip& clip,
                     float volumeScale) override;
    void Stop(const Engine::AudioSource& source) override;
    void Refresh(const Engine::AudioSource& source) override;
    bool IsPlaying(const Engine::AudioSource& source) const override;
    void Release(const Engine::AudioSource& source) override;

    // Suspends or resumes the audio as the game went to the background or came back from it (the
    // page calls it when its visibility changes; every call above checks it too).
    void FollowBackground();

  private:
    WebAudioBackend();

    struct Voice {
        const Engine::AudioSource* Source = nullptr;
        int Id = 0;
        bool Main = false;  // the source's clip (Play), not a one-shot
        float VolumeScale = 1.0f;
    };

    // Starts the clip as a new voice of the source; false when it cannot sound.
    bool Start(const Engine::AudioSource& source, const Engine::AudioClip& clip, bool main, bool loop,
               float volumeScale);
    // Forgets the voices that have ended on their own.
    void DropEnded();
    static float VolumeOf(const Voice& voice);

    Engine::AudioBackend* _previous = nullptr;
    std::vector<Voice> _voices;
    int _nextVoiceId = 1;
    bool _reportedFull = false;
    bool _inBackground = false;
};

}  // namespace Platform
