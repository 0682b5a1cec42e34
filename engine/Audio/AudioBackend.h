#pragma once

namespace Engine {

class AudioClip;
class AudioSource;

// Where audio sources send their sound. The platform layer installs the one that reaches the
// speakers; until then, and in headless runs and tests, the silent backend is current: it plays
// nothing, records nothing and reports nothing as playing.
//
// A backend keys everything it plays by the source that asked for it, so that a source's mute,
// volume and loop settings, its Stop and its destruction reach every sound it started.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts the source's clip from its beginning, replacing the clip the source played before
    // (not its one-shots), with the source's loop, mute, paused and volume settings.
    virtual void Play(const AudioSource& source) = 0;
    // Plays the clip once over whatever the source already plays, at the source's volume times
    // volumeScale; it follows the source's paused setting and later mute and volume changes.
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
    // Stops everything the source plays.
    virtual void Stop(const AudioSource& source) = 0;
    // The source's loop, mute, paused or volume setting changed: applies it to what it plays now.
    virtual void Refresh(const AudioSource& source) = 0;
    // Whether the clip started by Play is still sounding (muted sound counts as playing).
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    // The source is going away: stops its sounds and forgets it.
    virtual void Release(const AudioSource& source) = 0;

    static AudioBackend& Current();
    // Installs a backend (the caller keeps ownership) and returns the one it replaces; nullptr puts
    // the silent backend back.
    static AudioBackend* SetCurrent(AudioBackend* backend);
};

}  // namespace Engine
