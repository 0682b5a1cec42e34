// The browser's half of the Web Audio test: the game's music and a sound effect on one audio source,
// driven by the test page through the functions below, as the game drives its sources.
#include <fmt/core.h>

#include <memory>
#include <string>

#include "engine/Audio/AudioSource.h"
#include "engine/Scene/GameObject.h"
#include "platform/web/WebAudioBackend.h"
#include "platform/web/WebAudioClip.h"
#include "platform/web/WebPage.h"

namespace {

// What the page lives with: its visibility, its audio, the clips and the source playing them.
struct AudioCheck {
    Platform::WebPage Page;
    std::unique_ptr<Platform::WebAudioBackend> Backend = Platform::WebAudioBackend::Open();
    std::unique_ptr<Platform::WebAudioClip> Music;
    std::unique_ptr<Platform::WebAudioClip> Effect;
    Engine::AudioSource* Source = Engine::GameObject::Create("Sounds")->AddComponent<Engine::AudioSource>();
};

AudioCheck& Check() {
    static AudioCheck check;
    return check;
}

std::unique_ptr<Platform::WebAudioClip> LoadClip(const char* file) {
    std::string error;
    std::unique_ptr<Platform::WebAudioClip> clip = Platform::WebAudioClip::Load(file, error);
    if (clip == nullptr) {
        fmt::print("audio check: {} cannot be loaded: {}\n", file, error);
    }
    return clip;
}

}  // namespace

extern "C" {

// The music from its start, looping, as the game plays its background loop.
void PlayMusic() {
    AudioCheck& check = Check();
    check.Source->SetClip(check.Music.get());
    check.Source->SetLoop(true);
    check.Source->Play();
}

void PlayEffect() {
    Check().Source->PlayOneShot(*Check().Effect, 0.5f);
}

void SetMuted(int muted) {
    Check().Source->SetMute(muted != 0);
}

void SetPaused(int paused) {
    Check().Source->SetPaused(paused != 0);
}

void SetLooping(int looping) {
    Check().Source->SetLoop(looping != 0);
}

void StopSounds() {
    Check().Source->Stop();
}

// The music clip is destroyed, as when its asset is unloaded.
void ForgetMusic() {
    Check().Music.reset();
}

int MusicPlaying() {
    return Check().Source->IsPlaying() ? 1 : 0;
}
}

int main() {
    AudioCheck& check = Check();
    check.Music = LoadClip("/sounds/Background.ogg");
    check.Effect = LoadClip("/sounds/Tap.wav");
    const bool ready = check.Backend != nullptr && check.Music != nullptr && check.Effect != nullptr;
    fmt::print("audio check {}\n", ready ? "ready" : "cannot start");
    return 0;
}
