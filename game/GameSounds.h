#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Audio/AudioSource.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "game/Enums/GameSoundType.h"
#include "game/GameSound.h"
#include "korvel/BaseBehaviour.h"

namespace Korvel::UI {
class BaseUI;
}

namespace Game {

class GameSettings;

// Plays the game's music and sound effects on the two sources of the scene and follows the
// player's mute switches. The table of clips and the sources are set in the scene. Init must run
// after the player settings are loaded.
class GameSounds : public Korvel::BaseBehaviour {
  public:
    // The component of the scene, once it has been created; null before or after it.
    static GameSounds* Instance() { return _instance.Get(); }

    ~GameSounds() override;

    std::string_view TypeName() const override { return "GameSounds"; }
    void Fields(Engine::FieldVisitor& v) override;

    // From now on: a button click plays ButtonClick, a window that opens plays Open and one that
    // closes plays Close, and the sources follow the player's mute switches, which apply at once.
    // Running it again starts over, it does not listen twice.
    void Init();

    // Starts the music of this type on a loop from its beginning, unless music is muted. A type
    // without a row or clip plays nothing. The music asked for last starts when the player switches
    // music on while it is not what plays (it was muted when asked for).
    void PlayMusic(Enums::GameSoundType type);
    // The music asked for last, playing or waiting for music to be switched on; None before any.
    Enums::GameSoundType Music() const { return _music; }
    // Plays the effect of this type once over what already plays, unless sounds are muted. A type
    // without a row or clip plays nothing.
    void PlaySound(Enums::GameSoundType type);
    // The same, but not again within `minimumGap` seconds of play of the last time this type played:
    // a crowd of units walking into a house ticks, it does not rattle.
    void PlaySound(Enums::GameSoundType type, float minimumGap);
    // Holds the music and the effects where they are (the game is out of sight), or lets them go on.
    void SetPaused(bool paused);

  protected:
    void Awake() override;

  private:
    void UpdateSoundsSettings();
    void StopListening();
    void OnButtonClickSound(int clickSound);
    void OnWindowOpened(Korvel::UI::BaseUI& window);
    void OnWindowClosed(Korvel::UI::BaseUI& window);
    Engine::AudioClip* FindClip(Enums::GameSoundType type) const;

    static inline Engine::Ref<GameSounds> _instance;

    std::vector<GameSound> _sounds;
    Engine::Ref<Engine::AudioSource> _sourceMusic;
    Engine::Ref<Engine::AudioSource> _sourceSound;
    // The music asked for last: what plays once music is switched on again.
    Enums::GameSoundType _music = Enums::GameSoundType::None;
    // When each type of effect last played, in seconds of play, by type; none yet at first.
    std::array<float, Engine::EnumInfo<Enums::GameSoundType>::Entries.size()> _lastPlayed{};
    std::array<bool, Engine::EnumInfo<Enums::GameSoundType>::Entries.size()> _playedOnce{};

    // What is listened to, so that the subscriptions go when this component does.
    bool _listening = false;
    std::weak_ptr<GameSettings> _settings;
    Engine::EventToken _settingsToken;
};

}  // namespace Game
