#include "game/UI/GameScreens.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/UI/HUD/HUD.h"
#include "game/UI/Windows/LevelCompleteWindow.h"
#include "game/UI/Windows/LevelFailedWindow.h"
#include "game/UI/Windows/TutorialWindow.h"
#include "korvel/Tools/TypeNameOf.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"

namespace Game::UI {

namespace {

// The screen of type T, or nullptr with one error naming it.
template <class T>
T* Screen() {
    T* screen = Korvel::UI::GameUI::Get<T>();
    if (screen == nullptr) {
        Engine::Log::Error("The UI has no {} below its root or as a template; the level goes on without it",
                           Korvel::Tools::SimpleTypeName(typeid(T)));
    }
    return screen;
}

}  // namespace

void GameScreens::ShowHud(const std::shared_ptr<Model::Numbers::GameProgress>& levelProgress) {
    if (HUD::HUD* hud = Screen<HUD::HUD>()) {
        hud->SetLevelProgress(levelProgress);
        hud->Open();
    }
}

void GameScreens::SetRestartActive(bool active) {
    HUD::HUD* hud = Screen<HUD::HUD>();
    if (Korvel::UI::BaseButton* restart = hud != nullptr ? hud->RestartButton() : nullptr) {
        restart->GetGameObject().SetActive(active);
    }
}

void GameScreens::SetLevelId(std::int32_t level) {
    if (HUD::HUD* hud = Screen<HUD::HUD>()) {
        hud->SetLevelID(level);
    }
}

void GameScreens::OpenLevelComplete() {
    if (auto* window = Screen<Windows::LevelCompleteWindow>()) {
        window->Open();
    }
}

void GameScreens::OpenLevelFailed() {
    if (auto* window = Screen<Windows::LevelFailedWindow>()) {
        window->Open();
    }
}

bool GameScreens::OpenTutorial() {
    auto* window = Screen<Windows::TutorialWindow>();
    if (window == nullptr) {
        return false;
    }
    window->Open();
    return true;
}

}  // namespace Game::UI
