#include "game/GameSounds.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/GameSettings.h"

namespace Game {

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

void GameSounds::Init() {
    StopListening();
    GameSettings& settings = GameSettings::Instance();
    _settings = settings.weak_from_this();
    _settingsToken = settings.SoundChangedEvent.Subscribe([this] { UpdateSoundsSettings(); });
    UpdateSoundsSettings();
}

void GameSounds::StopListening() {
    if (auto settings = _settings.lock()) {
        settings->SoundChangedEvent.Unsubscribe(_settingsToken);
    }
    _settings.reset();
    _settingsToken = {};
}

void GameSounds::UpdateSoundsSettings() {
    const GameSettings& settings = GameSettings::Instance();
    if (_sourceMusic) {
        _sourceMusic->SetMute(settings.MuteMusic());
    }
    if (_sourceSound) {
        _sourceSound->SetMute(settings.MuteSound());
    }
}

void GameSounds::PlayMusic(Enums::GameSoundType type) {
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

Engine::AudioClip* GameSounds::FindClip(Enums::GameSoundType type) const {
    for (const GameSound& sound : _sounds) {
        if (sound.Type == type) {
            return sound.Clip.Get();
        }
    }
    return nullptr;
}

}  // namespace Game
