/*
 * Keeps a source's playback settings and hands the playing itself to the current AudioBackend.
 * Each setter here stores its value and then calls Refresh, so that the backend can apply it to
 * sound already playing. Starting a sound first passes CanPlay, whereas stopping and querying go
 * straight to the backend.
 */
#include "engine/Audio/AudioSource.h"

#include "engine/Audio/AudioBackend.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {
namespace {

float ClampVolume(float volume) {
    if (!(volume > 0.0f)) {  // also a volume that is not a number
        return 0.0f;
    }
    return volume < 1.0f ? volume : 1.0f;
}

}  // namespace

AudioSource::~AudioSource() {
    AudioBackend::Current().Release(*this);
}

void AudioSource::Fields(FieldVisitor& visitor) {
    visitor("_clip", _clip);
    visitor("_loop", _loop);
    visitor("_mute", _mute);
    visitor("_volume", _volume);
}

void AudioSource::SetLoop(bool loop) {
    // Refresh is given only the source, so the new value has to be stored before the call.
    _loop = loop;
    AudioBackend::Current().Refresh(*this);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    AudioBackend::Current().Refresh(*this);
}

void AudioSource::SetPaused(bool paused) {
    _paused = paused;
    AudioBackend::Current().Refresh(*this);
}

// Clamped on reading as well: Fields exposes the raw _volume to a visitor, bypassing SetVolume.
float AudioSource::Volume() const {
    return ClampVolume(_volume);
}

void AudioSource::SetVolume(float volume) {
    _volume = ClampVolume(volume);
    AudioBackend::Current().Refresh(*this);
}

void AudioSource::Play() {
    // The clip is tested first, so a source without one logs no warning even when it is disabled.
    if (_clip && CanPlay("Play")) {
        AudioBackend::Current().Play(*this);
    }
}

void AudioSource::Stop() {
    AudioBackend::Current().Stop(*this);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale) {
    if (CanPlay("PlayOneShot")) {
        AudioBackend::Current().PlayOneShot(*this, clip, ClampVolume(volumeScale));
    }
}

bool AudioSource::IsPlaying() const {
    return AudioBackend::Current().IsPlaying(*this);
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) {
        return true;
    }
    Log::Warning("AudioSource on '{}': {} ignored, the source is disabled or its object inactive",
                 GetGameObject().Name(), what);
    return false;
}

}  // namespace Engine
