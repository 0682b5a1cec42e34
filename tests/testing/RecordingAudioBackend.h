#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Audio/AudioBackend.h"

namespace Testing {

// Stands in for the speakers while it lives: every call an audio source makes is recorded as a line
// ("Play Music Theme loop=1 mute=0 volume=1", "OneShot Effects Tap x1", "Stop Music",
// "Refresh Music loop=1 mute=1 volume=1", "Refresh Music loop=1 mute=0 volume=1 paused",
// "Release Music"), naming the source's object and the clip.
// A clip started with Play counts as playing until the source stops it.
class RecordingAudioBackend final : public Engine::AudioBackend {
  public:
    RecordingAudioBackend();
    ~RecordingAudioBackend() override;
    RecordingAudioBackend(const RecordingAudioBackend&) = delete;
    RecordingAudioBackend& operator=(const RecordingAudioBackend&) = delete;

    void Play(const Engine::AudioSource& source) override;
    void PlayOneShot(const Engine::AudioSource& source, const Engine::AudioClip& clip,
                     float volumeScale) override;
    void Stop(const Engine::AudioSource& source) override;
    void Refresh(const Engine::AudioSource& source) override;
    bool IsPlaying(const Engine::AudioSource& source) const override;
    void Release(const Engine::AudioSource& source) override;

    const std::vector<std::string>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

  private:
    std::string Settings(const Engine::AudioSource& source) const;

    Engine::AudioBackend* _previous = nullptr;
    std::vector<std::string> _calls;
    // The sources that have a clip playing, with the name of their object (kept, since a source
    // that is being destroyed may no longer reach its object).
    std::map<const Engine::AudioSource*, std::string> _playing;
    std::map<const Engine::AudioSource*, std::string> _known;
};

}  // namespace Testing
