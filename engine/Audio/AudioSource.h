#pragma once

#include <string_view>

#include "engine/Audio/AudioClip.h"
#include "engine/Core/Ref.h"
#include "engine/Scene/Component.h"

namespace Engine {

// Plays clips on a scene object through the current audio backend: one clip at a time with Play
// (music), any number of one-shots over it (effects). Mute silences everything the source plays,
// including what is already sounding, without stopping it; Paused holds it where it is, to go on
// from there. A source that is disabled or on an
// inactive object stops, and refuses to play until it is active again.
class AudioSource : public Component {
  public:
    ~AudioSource() override;

    std::string_view TypeName() const override { return "AudioSource"; }
    void Fields(FieldVisitor& visitor) override;

    // The clip Play starts; a new clip takes effect at the next Play.
    AudioClip* Clip() const { return _clip.Get(); }
    void SetClip(AudioClip* clip) { _clip = clip; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    // Holds everything the source plays, and what it starts from now on, until unpaused.
    bool Paused() const { return _paused; }
    void SetPaused(bool paused);
    // From 0 (silent) to 1 (full); values outside are held at the nearer end.
    float Volume() const;
    void SetVolume(float volume);

    // Starts the clip from its beginning. Without a clip nothing happens.
    void Play();
    void Stop();
    // Plays the clip once over what the source plays, at Volume() x volumeScale.
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0f);
    bool IsPlaying() const;

  protected:
    void OnDisable() override;

  private:
    bool ReceivesFrameCallbacks() const override { return false; }
    bool CanPlay(const char* what) const;

    Ref<AudioClip> _clip;
    bool _loop = false;
    bool _mute = false;
    bool _paused = false;
    float _volume = 1.0f;
};

}  // namespace Engine
