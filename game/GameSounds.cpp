/*
 * Turns UI events and direct requests into playback on two audio sources, one for looping music
 * and one for one-shot effects. A request passes the player's mute switch, then the lookup in
 * _sounds, then a check that its source is set, and ends quietly at the first two. Init ties the
 * component to the static UI events and to the current settings object, and StopListening undoes
 * both.
 */
#include "game/GameSounds.h"

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/GameSettings.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/BaseWindow.h"

namespace Game {

// The events hold callbacks bound to this object, so they must be dropped before it goes.
GameSounds::~GameSounds() {
    StopListening();
}

void GameSounds::Fields(Engine::FieldVisitor& v) {
    v("_sounds", _sounds);
    v("_sourceMusic", _sourceMusic);
    v("_sourceSound", _sourceSound);
}

void GameSounds::Awake() {
    _instance = this;
}

// GameSettings::Load makes a new instance without the old listeners, so Init has to run again
// after a later Load to follow the new switches.
void GameSounds::Init() {
    StopListening();
    // Every button with a click sound makes the same click; the sound it names is not told apart.
    Korvel::UI::BaseButton::ClickSoundEvent.Subscribe(this, &GameSounds::OnButtonClickSound);
    Korvel::UI::BaseWindow::WindowOpenedEvent.Subscribe(this, &GameSounds::OnWindowOpened);
    Korvel::UI::BaseWindow::WindowClosedEvent.Subscribe(this, &GameSounds::OnWindowClosed);
    _listening = true;
    GameSettings& settings = GameSettings::Instance();
    _settings = settings.weak_from_this();
    _settingsToken = settings.SoundChangedEvent.Subscribe([this] { UpdateSoundsSettings(); });
    UpdateSoundsSettings();
}

void GameSounds::StopListening() {
    // False when Init never ran, as the destructor may find it.
    if (_listening) {
        Korvel::UI::BaseButton::ClickSoundEvent.Unsubscribe(this, &GameSounds::OnButtonClickSound);
        Korvel::UI::BaseWindow::WindowOpenedEvent.Unsubscribe(this, &GameSounds::OnWindowOpened);
        Korvel::UI::BaseWindow::WindowClosedEvent.Unsubscribe(this, &GameSounds::OnWindowClosed);
        _listening = false;
    }
    // Held weakly: once the settings object is gone, its event went with it and nothing is left to
    // unsubscribe.
    if (auto settings = _settings.lock()) {
        settings->SoundChangedEvent.Unsubscribe(_settingsToken);
    }
    _settings.reset();
    _settingsToken = {};
}

void GameSounds::OnButtonClickSound(int /*clickSound*/) {
    PlaySound(Enums::GameSoundType::ButtonClick);
}

void GameSounds::OnWindowOpened(Korvel::UI::BaseUI& /*window*/) {
    PlaySound(Enums::GameSoundType::Open);
}

void GameSounds::OnWindowClosed(Korvel::UI::BaseUI& /*window*/) {
    PlaySound(Enums::GameSoundType::Close);
}

void GameSounds::UpdateSoundsSettings() {
    const GameSettings& settings = GameSettings::Instance();
    if (_sourceMusic) {
        _sourceMusic->SetMute(settings.MuteMusic());
    }
    if (_sourceSound) {
        _sourceSound->SetMute(settings.MuteSound());
    }
    // Music muted when it was asked for never started (what plays, silently, may be the music asked
    // for before it); switched on, the player expects to hear the music asked for last.
    if (!settings.MuteMusic() && _music != Enums::GameSoundType::None && _sourceMusic &&
        (!_sourceMusic->IsPlaying() || _sourceMusic->Clip() != FindClip(_music))) {
        // Example: Background plays, music is muted, BackgroundQuiet is asked for; on unmuting,
        // the clips differ and BackgroundQuiet starts. If the right clip still plays, it carries
        // on from its place, so changing another switch does not restart it.
        PlayMusic(_music);
    }
}

void GameSounds::PlayMusic(Enums::GameSoundType type) {
    // Stored before the mute check, so that UpdateSoundsSettings can start it later.
    _music = type;
    if (GameSettings::Instance().MuteMusic()) {
        return;
    }
    Engine::AudioClip* clip = FindClip(type);
    if (clip == nullptr) {
        return;
    }
    if (!_sourceMusic) {
        Engine::Log::Error("GameSounds on '{}' has no music source; {} is not played", GetGameObject().Name(),
                           Engine::EnumToString(type));
        return;
    }
    _sourceMusic->SetClip(clip);
    _sourceMusic->SetLoop(true);
    _sourceMusic->Play();
}

void GameSounds::SetPaused(bool paused) {
    for (const Engine::Ref<Engine::AudioSource>& source : {_sourceMusic, _sourceSound}) {
        if (source) {
            source->SetPaused(paused);
        }
    }
}

void GameSounds::PlaySound(Enums::GameSoundType type) {
    if (GameSettings::Instance().MuteSound()) {
        return;
    }
    Engine::AudioClip* clip = FindClip(type);
    if (clip == nullptr) {
        return;
    }
    if (!_sourceSound) {
        Engine::Log::Error("GameSounds on '{}' has no sound source; {} is not played", GetGameObject().Name(),
                           Engine::EnumToString(type));
        return;
    }
    _sourceSound->PlayOneShot(*clip);
}

void GameSounds::PlaySound(Enums::GameSoundType type, float minimumGap) {
    const auto index = static_cast<std::size_t>(type);
    // The enum's value is the index, so the types must stay numbered from 0 without gaps. A
    // negative value wraps to a huge index and is dropped here too.
    if (index >= _lastPlayed.size()) {
        return;
    }
    const float now = Engine::Time::TimeSinceStart();
    // With a gap of 0.5, a play at 2.0 refuses one at 2.25 and allows one at 2.5. _playedOnce lets
    // the first request through even when the clock is still below the gap.
    if (_playedOnce[index] && now - _lastPlayed[index] < minimumGap) {
        return;
    }
    _playedOnce[index] = true;
    // Refused requests leave this time alone, so a steady stream still sounds once per gap.
    _lastPlayed[index] = now;
    PlaySound(type);
}

Engine::AudioClip* GameSounds::FindClip(Enums::GameSoundType type) const {
    // The first row of a type wins; later duplicates are ignored.
    for (const GameSound& sound : _sounds) {
        if (sound.Type == type) {
            return sound.Clip.Get();
        }
    }
    return nullptr;
}

}  // namespace Game
