/*
 * Wires the button of the won-level window during Init: a press asks the game model for the next
 * level, then closes the window.
 */
#include "game/UI/Windows/LevelCompleteWindow.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/Model/GameModel.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"

namespace Game::UI::Windows {

void LevelCompleteWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_nextLevel", _nextLevel);
}

void LevelCompleteWindow::Init() {
    if (Korvel::UI::BaseButton* next = _nextLevel.Get()) {
        next->SetCallback([this] {
            // The next level is built first; the window closes over it.
            if (auto game = Korvel::Model::Models::Get<Model::GameModel>()) {
                game->NextLevel();
            }
            // Runs even when there is no GameModel, so a press still closes the window.
            Close();
        });
    } else if (IsNotInitialized()) {
        // Logged only while the window is uninitialised, hence before BaseWindow::Init.
        Engine::Log::Error("LevelCompleteWindow '{}' has no _nextLevel button; the player cannot go on",
                           GetGameObject().Name());
    }
    BaseWindow::Init();
}

}  // namespace Game::UI::Windows
