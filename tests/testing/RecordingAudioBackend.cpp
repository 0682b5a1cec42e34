/*
 * Replaces the current audio backend and turns each call into a line of text, keeping two maps
 * keyed by source: those playing, which answer IsPlaying, and those that have ever played, which
 * supply the name at release. Since each recorder puts back the one it found, nested ones must end
 * in reverse order.
 */
#include "tests/testing/RecordingAudioBackend.h"

#include <fmt/core.h>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Scene/GameObject.h"

namespace Testing {

RecordingAudioBackend::RecordingAudioBackend() : _previous(Engine::AudioBackend::SetCurrent(this)) {}

RecordingAudioBackend::~RecordingAudioBackend() {
    Engine::AudioBackend::SetCurrent(_previous);
}

std::string RecordingAudioBackend::Settings(const Engine::AudioSource& source) const {
    return fmt::format("loop={} mute={} volume={}{}", source.Loop() ? 1 : 0, source.Mute() ? 1 : 0,
                       source.Volume(), source.Paused() ? " paused" : "");
}

void RecordingAudioBackend::Play(const Engine::AudioSource& source) {
    const std::string& name = _known[&source] = source.GetGameObject().Name();
    _playing[&source] = name;
    _calls.push_back(fmt::format("Play {} {} {}", name, source.Clip()->Name(), Settings(source)));
}

void RecordingAudioBackend::PlayOneShot(const Engine::AudioSource& source, const Engine::AudioClip& clip,
                                        float volumeScale) {
    // Remembered for Release only; a one-shot does not make its source count as playing.
    const std::string& name = _known[&source] = source.GetGameObject().Name();
    _calls.push_back(fmt::format("OneShot {} {} x{}", name, clip.Name(), volumeScale));
}

void RecordingAudioBackend::Stop(const Engine::AudioSource& source) {
    // Stopping a source that isn't playing changes nothing here, but the call is still recorded.
    _playing.erase(&source);
    _calls.push_back(fmt::format("Stop {}", source.GetGameObject().Name()));
}

void RecordingAudioBackend::Refresh(const Engine::AudioSource& source) {
    _calls.push_back(fmt::format("Refresh {} {}", source.GetGameObject().Name(), Settings(source)));
}

bool RecordingAudioBackend::IsPlaying(const Engine::AudioSource& source) const {
    return _playing.contains(&source);
}

void RecordingAudioBackend::Release(const Engine::AudioSource& source) {
    _playing.erase(&source);
    // A source that never played, or was already released, leaves no line. The name must be read
    // before its entry is erased.
    if (auto it = _known.find(&source); it != _known.end()) {
        _calls.push_back("Release " + it->second);
        _known.erase(it);
    }
}

}  // namespace Testing
