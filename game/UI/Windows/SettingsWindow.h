#pragma once

#include <string_view>

#include "engine/Core/Ref.h"
#include "korvel/UI/BaseWindow.h"

namespace Engine {
class TextLabel;
}

namespace Korvel::UI {
class BaseButton;
}

namespace Game::UI::Windows {

// The player's switches for music, sounds and vibration, and the language, opened from the HUD's
// settings button. Each sound switch is a button whose picture shows its state (ON_SPRITE or
// OFF_SPRITE); a press flips the player setting, which is saved at once and announced to the sound
// player. The language button names the language in use in that language ("Русский", "English");
// a press switches to the other one at once, on every screen, and keeps it for later starts. While it
// is open the map takes no swipes, so a drag on the window never turns the path.
class SettingsWindow final : public Korvel::UI::BaseWindow {
  public:
    static constexpr std::string_view ON_SPRITE = "On";
    static constexpr std::string_view OFF_SPRITE = "Off";

    std::string_view TypeName() const override { return "SettingsWindow"; }
    // BaseWindow's fields, then "_title", "_musicText", "_soundText", "_vibrationText",
    // "_languageText", "_musicButton", "_soundButton", "_vibrationButton", "_languageButton".
    void Fields(Engine::FieldVisitor& visitor) override;

    void Init() override;
    // Shows the switches as the settings have them.
    Korvel::UI::BaseUI& Open() override;
    void Close() override;
    void UpdateLocalization() override;

    Korvel::UI::BaseButton* MusicButton() const { return _musicButton.Get(); }
    Korvel::UI::BaseButton* SoundButton() const { return _soundButton.Get(); }
    Korvel::UI::BaseButton* VibrationButton() const { return _vibrationButton.Get(); }
    Korvel::UI::BaseButton* LanguageButton() const { return _languageButton.Get(); }

  private:
    void OnMusicPressed();
    void OnSoundPressed();
    void OnVibrationPressed();
    void OnLanguagePressed();
    // "Off" when the switch is set (muted, or vibration off), else "On".
    static void ShowState(Korvel::UI::BaseButton* button, bool off);

    Engine::Ref<Engine::TextLabel> _title;
    Engine::Ref<Engine::TextLabel> _musicText;
    Engine::Ref<Engine::TextLabel> _soundText;
    Engine::Ref<Engine::TextLabel> _vibrationText;
    Engine::Ref<Engine::TextLabel> _languageText;
    Engine::Ref<Korvel::UI::BaseButton> _musicButton;
    Engine::Ref<Korvel::UI::BaseButton> _soundButton;
    Engine::Ref<Korvel::UI::BaseButton> _vibrationButton;
    Engine::Ref<Korvel::UI::BaseButton> _languageButton;
    // Whether opening took the swipes away from a level in play (to give them back on closing).
    bool _holdsSwipes = false;
};

}  // namespace Game::UI::Windows
