/*
 * Lets the player switch music, sound, vibration and language, with each press taking effect at
 * once. A press on one of the first three flips the value in GameSettings and repaints its button
 * from the value read back; the language goes through LanguageChoice instead. Open and Close work
 * as a pair on the input model: Open moves the game state from Play to WindowOpened and notes in
 * _holdsSwipes that it did, and Close reads that flag to decide whether Play may be given back.
 */
#include "game/UI/Windows/SettingsWindow.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/TextLabel.h"
#include "game/GameResourcesTools.h"
#include "game/GameSettings.h"
#include "game/LanguageChoice.h"
#include "game/Model/GameModel.h"
#include "game/Model/InputModel.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"

namespace Game::UI::Windows {

using Korvel::Localization::Language;
using Korvel::Localization::Localization;
using Korvel::UI::BaseButton;

void SettingsWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_title", _title);
    visitor("_musicText", _musicText);
    visitor("_soundText", _soundText);
    visitor("_vibrationText", _vibrationText);
    visitor("_languageText", _languageText);
    visitor("_musicButton", _musicButton);
    visitor("_soundButton", _soundButton);
    visitor("_vibrationButton", _vibrationButton);
    visitor("_languageButton", _languageButton);
}

void SettingsWindow::Init() {
    // One message covers all four buttons. Each is checked again before its callback is set, so a
    // missing one does not stop the others from working.
    if (IsNotInitialized() && (!_musicButton || !_soundButton || !_vibrationButton || !_languageButton)) {
        Engine::Log::Error(
            "SettingsWindow '{}' lacks a switch button; the switches it lacks cannot be changed",
            GetGameObject().Name());
    }
    if (BaseButton* music = _musicButton.Get()) {
        music->SetCallback([this] { OnMusicPressed(); });
    }
    if (BaseButton* sound = _soundButton.Get()) {
        sound->SetCallback([this] { OnSoundPressed(); });
    }
    if (BaseButton* vibration = _vibrationButton.Get()) {
        vibration->SetCallback([this] { OnVibrationPressed(); });
    }
    if (BaseButton* language = _languageButton.Get()) {
        language->SetCallback([this] { OnLanguagePressed(); });
    }
    BaseWindow::Init();
}

Korvel::UI::BaseUI& SettingsWindow::Open() {
    const GameSettings& settings = GameSettings::Instance();
    ShowState(_musicButton.Get(), settings.MuteMusic());
    ShowState(_soundButton.Get(), settings.MuteSound());
    ShowState(_vibrationButton.Get(), settings.Vibration());
    auto input = Korvel::Model::Models::Get<Model::InputModel>();
    // Only Play is taken over. In another state, or without an input model, the flag is false and
    // Close leaves the state alone, so a state set elsewhere is not overwritten with Play.
    _holdsSwipes = input != nullptr && input->GameState() == Model::GameState::Play;
    if (_holdsSwipes) {
        input->SetGameState(Model::GameState::WindowOpened);
    }
    return BaseWindow::Open();
}

void SettingsWindow::Close() {
    if (_holdsSwipes) {
        // Cleared before anything else, so a second Close with no Open in between does not set
        // Play again.
        _holdsSwipes = false;
        auto input = Korvel::Model::Models::Get<Model::InputModel>();
        // A missing game model counts as a level still running, so Play is restored in that case
        // too.
        auto game = Korvel::Model::Models::Get<Model::GameModel>();
        // A level that ended meanwhile keeps its swipes off until the next one starts.
        if (input != nullptr && (game == nullptr || !game->LevelEnded())) {
            input->SetGameState(Model::GameState::Play);
        }
    }
    BaseWindow::Close();
}

// The flag means off, not on: with the music muted, MuteMusic() is true and the button gets
// OFF_SPRITE. A null button is skipped, so callers pass Get() unchecked.
void SettingsWindow::ShowState(BaseButton* button, bool off) {
    if (button != nullptr) {
        button->SetSprite(GameResourcesTools::GetSprite(off ? OFF_SPRITE : ON_SPRITE));
    }
}

void SettingsWindow::OnMusicPressed() {
    GameSettings& settings = GameSettings::Instance();
    settings.SetMuteMusic(!settings.MuteMusic());
    ShowState(_musicButton.Get(), settings.MuteMusic());
}

void SettingsWindow::OnSoundPressed() {
    GameSettings& settings = GameSettings::Instance();
    settings.SetMuteSound(!settings.MuteSound());
    ShowState(_soundButton.Get(), settings.MuteSound());
}

void SettingsWindow::OnVibrationPressed() {
    GameSettings& settings = GameSettings::Instance();
    settings.SetVibration(!settings.Vibration());
    ShowState(_vibrationButton.Get(), settings.Vibration());
}

void SettingsWindow::OnLanguagePressed() {
    // A switch between two languages: Ru gives En, and any other current language gives Ru. No
    // text is written here; the window's texts are set in UpdateLocalization.
    LanguageChoice::Choose(Localization::CurrentLanguage() == Language::Ru ? Language::En : Language::Ru);
}

void SettingsWindow::UpdateLocalization() {
    // Skips a label that is not set, so a layout may leave some of them out.
    const auto set = [](const Engine::Ref<Engine::TextLabel>& label, std::string_view token) {
        if (Engine::TextLabel* text = label.Get()) {
            text->SetText(Localization::Localized(token));
        }
    };
    set(_title, "setting");
    set(_musicText, "music");
    set(_soundText, "sound");
    set(_vibrationText, "vibration");
    set(_languageText, "language");
    if (BaseButton* language = _languageButton.Get()) {
        language->SetText("language_name");
    }
    BaseWindow::UpdateLocalization();
}

}  // namespace Game::UI::Windows
