/*
 * Ties the restart button to a rebuild of the level and puts the cause of the last loss on a
 * label. Init sets the button's callback once the reference is known to be there, while Open asks
 * the game model for the cause each time, so the model must hold the cause before the window
 * opens.
 */
#include "game/UI/Windows/LevelFailedWindow.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/Model/GameModel.h"
#include "game/UI/LocalizedLabel.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"

namespace Game::UI::Windows {

void LevelFailedWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_restartLevel", _restartLevel);
    visitor("_cause", _cause);
}

void LevelFailedWindow::Init() {
    if (Korvel::UI::BaseButton* restart = _restartLevel.Get()) {
        restart->SetCallback([this] {
            // The level is rebuilt first; the window closes over it.
            if (auto game = Korvel::Model::Models::Get<Model::GameModel>()) {
                game->RestartLevel();
            }
            Close();
        });
    } else if (IsNotInitialized()) {
        // Logged only while the window is not yet initialised, which is why the check comes before
        // BaseWindow::Init.
        Engine::Log::Error("LevelFailedWindow '{}' has no _restartLevel button; the player cannot play again",
                           GetGameObject().Name());
    }
    BaseWindow::Init();
}

Korvel::UI::BaseUI& LevelFailedWindow::Open() {
    if (LocalizedLabel* cause = _cause.Get()) {
        const auto game = Korvel::Model::Models::Get<Model::GameModel>();
        // A missing model counts as an empty token: the label then keeps its old token but is
        // hidden, so the cause of an earlier loss does not show.
        const std::string_view token = game != nullptr ? game->LastLossCause().Token() : std::string_view();
        if (!token.empty()) {
            cause->SetToken(std::string(token));
        }
        cause->GetGameObject().SetActive(!token.empty());
    }
    return BaseWindow::Open();
}

}  // namespace Game::UI::Windows
