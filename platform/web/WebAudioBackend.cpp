#include "platform/web/WebAudioBackend.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "platform/web/WebAudioClip.h"

namespace Platform {
namespace {

// Far more than the game ever plays at once (one music loop and a few effects); a runaway caller is
// cut off here instead of piling up voices without end.
constexpr std::size_t kMaximumVoices = 64;

// The open backend, for the page's visibility listener.
WebAudioBackend* openBackend = nullptr;

// The page's audio: an AudioContext, the clips' buffers by clip id and the voices by id. The first
// touch, click or key (and every one after, while the audio is suspended) resumes the context unless
// the game is in the background. False without Web Audio. (Written for emscripten's optimiser, which
// reads no destructuring.)
// clang-format off
EM_JS(bool, OpenPageAudio, (), {
    if (typeof window === 'undefined') {
        return false;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        return false;
    }
    let context;
    try {
        context = new Context();
    } catch (error) {
        return false;
    }
    const audio = {
        context: context,
        buffers: new Map(),
        voices: new Map(),
        background: false,
        gestures: ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'],
        resume: function() {
            if (!audio.background && context.state === 'suspended') {
                context.resume().catch(function() {});
            }
        },
        stopVoice: function(id) {
            const voice = audio.voices.get(id);
            if (!voice) {
                return;
            }
            audio.voices.delete(id);
            voice.node.onended = null;
            try {
                voice.node.stop();
            } catch (error) {
                // never started: nothing to stop
            }
            voice.node.disconnect();
            voice.gain.disconnect();
        },
        forgetClip: function(clipId) {
            audio.voices.forEach(function(voice, id) {
                if (voice.clipId === clipId) {
                    audio.stopVoice(id);
                }
            });
            audio.buffers.delete(clipId);
        },
        // After the page's own visibility handler (on the document), which puts the game in the
        // background: the event bubbles up to the window.
        onVisibility: function() { _WebAudioFollowBackground(); },
    };
    audio.gestures.forEach(function(type) { window.addEventListener(type, audio.resume, true); });
    window.addEventListener('visibilitychange', audio.onVisibility);
    Module.lamplightAudio = audio;
    return true;
});

EM_JS(void, ClosePageAudio, (), {
    const audio = Module.lamplightAudio;
    Array.from(audio.voices.keys()).forEach(audio.stopVoice);
    audio.gestures.forEach(function(type) { window.removeEventListener(type, audio.resume, true); });
    window.removeEventListener('visibilitychange', audio.onVisibility);
    audio.context.close().catch(function() {});
    delete Module.lamplightAudio;
});

EM_JS(void, SuspendPageAudio, (bool suspend), {
    const audio = Module.lamplightAudio;
    audio.background = suspend;
    if (suspend) {
        audio.context.suspend().catch(function() {});
    } else {
        audio.resume();
    }
});

// Makes the clip's Web Audio buffer from its samples (channel after channel) unless it has one;
// false when Web Audio refuses them.
EM_JS(bool, UploadClip, (double clipId, const float* samples, int channels, int frames, int rate), {
    const audio = Module.lamplightAudio;
    if (audio.buffers.has(clipId)) {
        return true;
    }
    try {
        const buffer = audio.context.createBuffer(channels, frames, rate);
        const first = samples >> 2;
        for (let channel = 0; channel < channels; ++channel) {
            buffer.copyToChannel(HEAPF32.subarray(first + channel * frames, first + (channel + 1) * frames), channel);
        }
        audio.buffers.set(clipId, buffer);
        return true;
    } catch (error) {
        return false;
    }
});

// A paused voice keeps its place: its playhead stands still (a playback rate of 0) and it is silent.
EM_JS(bool, StartVoice, (int id, double clipId, bool loop, float volume, bool paused), {
    const audio = Module.lamplightAudio;
    const buffer = audio.buffers.get(clipId);
    if (!buffer) {
        return false;
    }
    const gain = audio.context.createGain();
    gain.gain.value = paused ? 0 : volume;
    gain.connect(audio.context.destination);
    const node = audio.context.createBufferSource();
    node.buffer = buffer;
    node.loop = loop;
    node.playbackRate.value = paused ? 0 : 1;
    node.connect(gain);
    node.onended = function() { audio.stopVoice(id); };
    node.start();
    audio.voices.set(id, {node: node, gain: gain, clipId: clipId});
    return true;
});

EM_JS(void, StopVoice, (int id), { Module.lamplightAudio.stopVoice(id); });

// A looping voice that stops looping ends at the end of the pass under way.
EM_JS(void, SetVoice, (int id, float volume, bool loop, bool main, bool paused), {
    const voice = Module.lamplightAudio.voices.get(id);
    if (voice) {
        voice.gain.gain.value = paused ? 0 : volume;
        voice.node.playbackRate.value = paused ? 0 : 1;
        if (main) {
            voice.node.loop = loop;
        }
    }
});

EM_JS(bool, VoiceSounding, (int id), { return Module.lamplightAudio.voices.has(id); });
// clang-format on

}  // namespace

std::unique_ptr<WebAudioBackend> WebAudioBackend::Open() {
    if (!OpenPageAudio()) {
        Engine::Log::Warning("This browser has no Web Audio; the game runs silent");
        return nullptr;
    }
    Engine::Log::Info("Sound plays through Web Audio once the player touches the page");
    return std::unique_ptr<WebAudioBackend>(new WebAudioBackend());
}

WebAudioBackend::WebAudioBackend() : _previous(Engine::AudioBackend::SetCurrent(this)) {
    openBackend = this;
    FollowBackground();
}

WebAudioBackend::~WebAudioBackend() {
    openBackend = nullptr;
    Engine::AudioBackend::SetCurrent(_previous);
    ClosePageAudio();
}

void WebAudioBackend::FollowBackground() {
    const bool inBackground = Engine::Application::InBackground();
    if (inBackground != _inBackground) {
        _inBackground = inBackground;
        SuspendPageAudio(inBackground);
    }
}

float WebAudioBackend::VolumeOf(const Voice& voice) {
    return voice.Source->Mute() ? 0.0f : voice.Source->Volume() * voice.VolumeScale;
}

void WebAudioBackend::DropEnded() {
    std::erase_if(_voices, [](const Voice& voice) { return !VoiceSounding(voice.Id); });
}

bool WebAudioBackend::Start(const Engine::AudioSource& source, const Engine::AudioClip& clip, bool main,
                            bool loop, float volumeScale) {
    FollowBackground();
    const auto* decoded = dynamic_cast<const WebAudioClip*>(&clip);
    if (decoded == nullptr) {
        return false;  // a clip made in code carries no samples
    }
    DropEnded();
    if (_voices.size() >= kMaximumVoices) {
        if (!_reportedFull) {
            _reportedFull = true;
            Engine::Log::Warning("{} sounds play at once; further sounds are dropped until one ends",
                                 _voices.size());
        }
        return false;
    }
    const SoundDecoder::Sound& sound = decoded->Sound();
    const auto clipId = static_cast<double>(clip.InstanceId());
    if (!UploadClip(clipId, sound.Samples.data(), sound.Channels, static_cast<int>(sound.Frames()),
                    sound.SampleRate)) {
        Engine::Log::Warning("The sound '{}' does not play (Web Audio refuses its {} samples at {} Hz)",
                             clip.Name(), sound.Frames(), sound.SampleRate);
        return false;
    }
    const Voice voice{&source, _nextVoiceId++, main, volumeScale};
    // The volume goes with the start, so that a muted sound never sounds for a moment.
    if (!StartVoice(voice.Id, clipId, loop, VolumeOf(voice), source.Paused())) {
        return false;
    }
    _voices.push_back(voice);
    return true;
}

void WebAudioBackend::Play(const Engine::AudioSource& source) {
    std::erase_if(_voices, [&](const Voice& voice) {
        if (voice.Source != &source || !voice.Main) {
            return false;
        }
        StopVoice(voice.Id);
        return true;
    });
    if (const Engine::AudioClip* clip = source.Clip()) {
        Start(source, *clip, true, source.Loop(), 1.0f);
    }
}

void WebAudioBackend::PlayOneShot(const Engine::AudioSource& source, const Engine::AudioClip& clip,
                                  float volumeScale) {
    Start(source, clip, false, false, volumeScale);
}

void WebAudioBackend::Stop(const Engine::AudioSource& source) {
    std::erase_if(_voices, [&](const Voice& voice) {
        if (voice.Source != &source) {
            return false;
        }
        StopVoice(voice.Id);
        return true;
    });
}

void WebAudioBackend::Refresh(const Engine::AudioSource& source) {
    FollowBackground();
    for (const Voice& voice : _voices) {
        if (voice.Source == &source) {
            SetVoice(voice.Id, VolumeOf(voice), source.Loop(), voice.Main, source.Paused());
        }
    }
}

bool WebAudioBackend::IsPlaying(const Engine::AudioSource& source) const {
    return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& voice) {
        return voice.Source == &source && voice.Main && VoiceSounding(voice.Id);
    });
}

void WebAudioBackend::Release(const Engine::AudioSource& source) {
    Stop(source);
}

}  // namespace Platform

// The page's visibility changed (WebAudioBackend's listener, after the page's own has put the game
// in the background or brought it back).
extern "C" EMSCRIPTEN_KEEPALIVE void WebAudioFollowBackground() {
    if (Platform::openBackend != nullptr) {
        Platform::openBackend->FollowBackground();
    }
}
