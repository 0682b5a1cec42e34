/*
 * Plays audio sources through SDL_mixer, keeping one record per mixer channel under the same
 * index. Play and PlayOneShot both go through Start, which claims a channel, fills its record,
 * sets the volume and then starts the chunk; the other calls find a source's sounds by comparing
 * its address with the records. A sound that ends by itself leaves its record behind, so a record
 * counts as live only while Mix_Playing agrees. The records hold bare pointers, so a source has to
 * be released before it goes away.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/Log.h"
#include "platform/sdl/SdlAudioClip.h"
#include "platform/sdl/SdlAudioMixer.h"

namespace Platform {
namespace {

// Far more than the game ever plays at once (one music loop and a few effects); a runaway caller is
// cut off here instead of growing the mixer without end.
constexpr int kMaximumChannels = 64;
constexpr int kChannelsPerGrowth = 16;

// A clip of another type gives null, which Start answers by playing nothing.
Mix_Chunk* ChunkOf(const Engine::AudioClip* clip) {
    const auto* decoded = dynamic_cast<const SdlAudioClip*>(clip);
    return decoded != nullptr ? decoded->Chunk() : nullptr;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    std::string error;
    if (!SdlAudioMixer::OpenSpeakers(error)) {
        Engine::Log::Warning("No audio device ({}); the game runs silent", error);
        return nullptr;
    }
    Engine::Log::Info("Sound plays through SDL's {} audio driver", SDL_GetCurrentAudioDriver());
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::SdlAudioBackend() : _previous(Engine::AudioBackend::SetCurrent(this)) {
    // An argument of -1 changes nothing and returns the present channel count, so the records
    // match the mixer from the start.
    _channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(-1)));
}

SdlAudioBackend::~SdlAudioBackend() {
    Engine::AudioBackend::SetCurrent(_previous);
    SdlAudioMixer::Close();
}

// Takes the lowest channel that is not sounding, including one whose record is left over from a
// finished sound. When all are busy, the old count is the index of the first new channel: 16 busy
// channels grow to 32 and 16 is returned. At 64 another 16 would pass the limit, so the result is
// -1.
int SdlAudioBackend::FreeChannel() {
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (!Sounding(static_cast<int>(i))) {
            return static_cast<int>(i);
        }
    }
    const int count = static_cast<int>(_channels.size());
    if (count + kChannelsPerGrowth > kMaximumChannels) {
        // The flag is not cleared again, so a backend logs this once in its life, however often it
        // fills up.
        if (!_reportedFull) {
            _reportedFull = true;
            Engine::Log::Warning("{} sounds play at once; further sounds are dropped until one ends", count);
        }
        return -1;
    }
    _channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(count + kChannelsPerGrowth)));
    return count;
}

// Mix_Playing also counts a paused channel as playing, so a paused sound keeps its channel and is
// not overwritten.
bool SdlAudioBackend::Sounding(int channel) const {
    return _channels[static_cast<std::size_t>(channel)].Source != nullptr && Mix_Playing(channel) != 0;
}

int SdlAudioBackend::Start(const Engine::AudioSource& source, const Engine::AudioClip& clip, bool main,
                           bool loop, float volumeScale) {
    Mix_Chunk* chunk = ChunkOf(&clip);
    if (chunk == nullptr) {
        return -1;  // a clip made in code carries no samples
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        return -1;
    }
    Channel& record = _channels[static_cast<std::size_t>(channel)];
    // ApplyVolume and ApplyPaused read the source from this record, so it is filled before either
    // runs. The length becomes whole milliseconds: 2.5 s is stored as 2500.
    record = {&source,     main,           loop,
              volumeScale, SDL_GetTicks(), static_cast<std::uint32_t>(std::lround(clip.Length() * 1000.0f))};
    // The volume first, so that a muted sound never sounds for a moment.
    ApplyVolume(channel);
    // SDL_mixer counts the repeats after the first pass: -1 repeats without end, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Engine::Log::Warning("The sound '{}' does not play ({})", clip.Name(), Mix_GetError());
        record = {};
        return -1;
    }
    // Mix_Pause acts only on a channel that is playing, so the pause can be applied only after the
    // start.
    ApplyPaused(channel);
    return channel;
}

void SdlAudioBackend::ApplyVolume(int channel) const {
    const Channel& record = _channels[static_cast<std::size_t>(channel)];
    const float volume = record.Source->Mute() ? 0.0f : record.Source->Volume() * record.VolumeScale;
    // MIX_MAX_VOLUME is 128, so a source at 0.5 with a one-shot scale of 0.5 gives 32.
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::ApplyPaused(int channel) const {
    const bool paused = _channels[static_cast<std::size_t>(channel)].Source->Paused();
    if (paused && Mix_Paused(channel) == 0) {
        Mix_Pause(channel);
    } else if (!paused && Mix_Paused(channel) != 0) {
        Mix_Resume(channel);
    }
}

// Restarts the source's own clip and leaves its one-shots sounding. The old sound is halted even
// when the source no longer has a clip.
void SdlAudioBackend::Play(const Engine::AudioSource& source) {
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (_channels[i].Source == &source && _channels[i].Main) {
            Mix_HaltChannel(static_cast<int>(i));
            _channels[i] = {};
        }
    }
    if (const Engine::AudioClip* clip = source.Clip()) {
        Start(source, *clip, true, source.Loop(), 1.0f);
    }
}

void SdlAudioBackend::PlayOneShot(const Engine::AudioSource& source, const Engine::AudioClip& clip,
                                  float volumeScale) {
    Start(source, clip, false, false, volumeScale);
}

void SdlAudioBackend::Stop(const Engine::AudioSource& source) {
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (_channels[i].Source == &source) {
            Mix_HaltChannel(static_cast<int>(i));
            _channels[i] = {};
        }
    }
}

void SdlAudioBackend::Refresh(const Engine::AudioSource& source) {
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        Channel& record = _channels[i];
        const int channel = static_cast<int>(i);
        if (record.Source != &source || !Sounding(channel)) {
            continue;
        }
        ApplyVolume(channel);
        ApplyPaused(channel);
        // The length test keeps the modulo below from dividing by zero. Clearing Looping
        // afterwards makes later refreshes skip this branch, so the expiry is set once.
        if (record.Main && record.Looping && !source.Loop() && record.LengthMs > 0) {
            // Let the pass under way finish, then stop.
            const std::uint32_t elapsed = SDL_GetTicks() - record.StartTicks;
            // An unpaused sound started 7500 ms ago with passes of 3000 ms is 1500 ms into its
            // third pass, so it expires in 1500 ms. The unsigned subtraction stays right when the
            // tick counter wraps.
            Mix_ExpireChannel(channel, static_cast<int>(record.LengthMs - elapsed % record.LengthMs));
            record.Looping = false;
        }
    }
}

bool SdlAudioBackend::IsPlaying(const Engine::AudioSource& source) const {
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        // One-shots do not count: a source with nothing else sounding gives false.
        if (_channels[i].Source == &source && _channels[i].Main && Sounding(static_cast<int>(i))) {
            return true;
        }
    }
    return false;
}

void SdlAudioBackend::Release(const Engine::AudioSource& source) {
    // Afterwards no record holds this address, so a later source created at the same address
    // cannot inherit its channels.
    Stop(source);
}

}  // namespace Platform
