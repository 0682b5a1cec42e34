/*
 * Wires the button of the lost-level window during Init: a press has the game model restart the
 * level, then closes the window.
 */
#include "game/UI/Windows/LevelFailedWindow.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/Model/GameModel.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"

namespace Game::UI::Windows {

void LevelFailedWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_restartLevel", _restartLevel);
}

void LevelFailedWindow::Init() {
    if (Korvel::UI::BaseButton* restart = _restartLevel.Get()) {
        restart->SetCallback([this] {
            // The level is rebuilt first; the window closes over it.
            if (auto game = Korvel::Model::Models::Get<Model::GameModel>()) {
                game->RestartLevel();
            }
            // Runs even when there is no GameModel, so a press still closes the window.
            Close();
        });
    } else if (IsNotInitialized()) {
        // Logged only while the window is uninitialised, hence before BaseWindow::Init.
        Engine::Log::Error("LevelFailedWindow '{}' has no _restartLevel button; the player cannot play again",
                           GetGameObject().Name());
    }
    BaseWindow::Init();
}

}  // namespace Game::UI::Windows
