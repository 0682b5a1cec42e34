#include "game/UI/GameScreens.h"

#include "engine/Core/Log.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/RectTransform.h"
#include "game/Balance/GameBalance.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/UI/HUD/HUD.h"
#include "game/UI/Progress/ProgressItemUI.h"
#include "game/UI/ResourceBubbles/ResourceBubblesContainer.h"
#include "game/UI/Windows/LevelCompleteWindow.h"
#include "game/UI/Windows/LevelFailedWindow.h"
#include "game/UI/Windows/RateGameWindow.h"
#include "game/UI/Windows/SetCompleteWindow.h"
#include "game/UI/Windows/TutorialWindow.h"
#include "korvel/Tools/TypeNameOf.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"

namespace Game::UI {

namespace {

// The screen of type T, or nullptr with an error naming it, the first time it is missed: the level
// flow asks for its screens at every level, and a session without one would log it at every level.
template <class T>
T* Screen(std::unordered_set<std::type_index>& reported) {
    T* screen = Korvel::UI::GameUI::Get<T>();
    if (screen == nullptr && reported.insert(typeid(T)).second) {
        Engine::Log::Error("The UI has no {} below its root or as a template; the level goes on without it",
                           Korvel::Tools::SimpleTypeName(typeid(T)));
    }
    return screen;
}

}  // namespace

void GameScreens::ShowHud(const std::shared_ptr<Model::Numbers::GameProgress>& levelProgress) {
    if (HUD::HUD* hud = Screen<HUD::HUD>(_reported)) {
        hud->SetLevelProgress(levelProgress);
        hud->Open();
    }
    // Looked up once now, so that the registry has it at hand when a goal's reward flies in play.
    Korvel::UI::GameUI::Get<ResourceBubbles::ResourceBubblesContainer>();
}

void GameScreens::SetRestartActive(bool active) {
    HUD::HUD* hud = Screen<HUD::HUD>(_reported);
    if (Korvel::UI::BaseButton* restart = hud != nullptr ? hud->RestartButton() : nullptr) {
        restart->GetGameObject().SetActive(active);
    }
}

void GameScreens::SetLevelId(std::int32_t level) {
    _level = level;
    if (HUD::HUD* hud = Screen<HUD::HUD>(_reported)) {
        hud->SetLevelID(level);
    }
}

void GameScreens::OpenLevelComplete() {
    if (auto* window = Screen<Windows::LevelCompleteWindow>(_reported)) {
        window->Open();
    }
    // Over the win, when the player has seen enough of the game to judge it; the rating window
    // marks itself shown as it opens, so it comes once.
    if (Windows::RateGameWindow::ShouldOffer(_level)) {
        if (auto* rate = Screen<Windows::RateGameWindow>(_reported)) {
            rate->Open();
        }
    }
    // The first win of the last shipped level marks the end of the set, over everything else.
    const Balance::GameBalance* balance = Balance::GameBalance::Instance();
    const std::int32_t levels = balance != nullptr ? balance->MaxLevels : 0;
    if (Windows::SetCompleteWindow::ShouldOffer(_level, levels)) {
        if (auto* end = Screen<Windows::SetCompleteWindow>(_reported)) {
            end->Show(levels);
        }
    }
}

void GameScreens::OpenLevelFailed() {
    if (auto* window = Screen<Windows::LevelFailedWindow>(_reported)) {
        window->Open();
    }
}

bool GameScreens::OpenTutorial(bool firstStart, std::span<const Model::TutorialTopic> topics) {
    auto* window = Screen<Windows::TutorialWindow>(_reported);
    if (window == nullptr) {
        return false;
    }
    window->OpenWith(firstStart, topics);
    return window->IsOpened();
}

void GameScreens::ShowGoalReward(glm::vec3 worldPosition, std::int32_t units) {
    const Engine::Camera* camera = Engine::Camera::Main();
    HUD::HUD* hud = Korvel::UI::GameUI::Get<HUD::HUD>();
    Progress::ProgressItemUI* bar = hud != nullptr ? hud->LevelProgression() : nullptr;
    auto* bubbles = Korvel::UI::GameUI::Get<ResourceBubbles::ResourceBubblesContainer>();
    if (camera == nullptr || bar == nullptr || bubbles == nullptr) {
        return;  // a reward effect only: the level goes on without it
    }
    ResourceBubbles::ResourceBubbleSetup* setup = bubbles->Setup(ResourceBubbles::BubbleTypes::Soft);
    if (setup == nullptr) {
        return;  // the container is authored without a burst for goals
    }
    setup->Target = bar->uiRect();
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
    bubbles->Show(ResourceBubbles::BubbleTypes::Soft, static_cast<double>(units), {screen.x, screen.y});
}

}  // namespace Game::UI
