#include "engine/Audio/AudioBackend.h"

namespace Engine {
namespace {

class SilentAudioBackend final : public AudioBackend {
  public:
    void Play(const AudioSource& /*source*/) override {}
    void PlayOneShot(const AudioSource& /*source*/, const AudioClip& /*clip*/,
                     float /*volumeScale*/) override {}
    void Stop(const AudioSource& /*source*/) override {}
    void Refresh(const AudioSource& /*source*/) override {}
    bool IsPlaying(const AudioSource& /*source*/) const override { return false; }
    void Release(const AudioSource& /*source*/) override {}
};

// Never destroyed: sources that outlive static destruction (a scene torn down at exit) still find it.
AudioBackend& Silent() {
    static auto* silent = new SilentAudioBackend();
    return *silent;
}

AudioBackend* g_current = nullptr;  // null: the silent backend

}  // namespace

AudioBackend& AudioBackend::Current() {
    return g_current != nullptr ? *g_current : Silent();
}

AudioBackend* AudioBackend::SetCurrent(AudioBackend* backend) {
    AudioBackend* previous = g_current;
    g_current = backend;
    return previous;
}

}  // namespace Engine
