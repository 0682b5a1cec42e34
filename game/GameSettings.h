#pragma once

#include <memory>
#include <string_view>

#include "engine/Core/Event.h"

namespace Game {

// The player's three switches: music muted, sounds muted, vibration off. Kept in the key-value
// store under KEY as compact JSON ({"_muteMusic":false,"_muteSound":false,"_vibration":false});
// without the key all three are off. Every change is written at once and announced through
// SoundChangedEvent, also when the switch already had that value.
class GameSettings : public std::enable_shared_from_this<GameSettings> {
  public:
    static constexpr std::string_view KEY = "settings";

    Engine::Event<> SoundChangedEvent;

    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // The shared settings, loaded first if need be.
    static GameSettings& Instance();
    // Reads the settings from the store into a new shared instance; listeners of the earlier one are
    // not carried over. A stored text that cannot be read is logged once and the defaults are used;
    // the text itself stays in the store until a switch is changed.
    static void Load();

    bool IsMuteMusic() const { return _muteMusic; }
    bool IsMuteSound() const { return _muteSound; }
    // True when the player switched vibration off.
    bool IsVibrationOff() const { return _vibration; }

    bool MuteMusic() const { return _muteMusic; }
    void SetMuteMusic(bool value);
    bool MuteSound() const { return _muteSound; }
    void SetMuteSound(bool value);
    // True means vibration is switched off.
    bool Vibration() const { return _vibration; }
    void SetVibration(bool value);

    template <class V>
    void Fields(V& v) {
        v("_muteMusic", _muteMusic);
        v("_muteSound", _muteSound);
        v("_vibration", _vibration);
    }

  private:
    GameSettings() = default;

    static void Save();
    void Changed();

    static std::shared_ptr<GameSettings> _instance;

    bool _muteMusic = false;
    bool _muteSound = false;
    bool _vibration = false;
};

}  // namespace Game
