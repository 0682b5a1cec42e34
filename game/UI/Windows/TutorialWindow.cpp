#include "game/UI/Windows/TutorialWindow.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/Model/GameModel.h"
#include "game/Model/InputModel.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"

namespace Game::UI::Windows {

void TutorialWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_tutorials", _tutorials);
    visitor("_tutorialButtons", _tutorialButtons);
}

void TutorialWindow::Init() {
    if (IsNotInitialized()) {
        for (const Engine::Ref<Korvel::UI::BaseButton>& button : _tutorialButtons) {
            if (button) {
                button->SetCallback([this] { OnTutorialButton(); });
            }
        }
        for (int i = 0; i < PageCount(); ++i) {
            SetPageActive(i, false);
        }
        if (_tutorials.empty()) {
            Engine::Log::Error("TutorialWindow '{}' has no _tutorials pages; it opens blank",
                               GetGameObject().Name());
        }
    }
    BaseWindow::Init();
}

Korvel::UI::BaseUI& TutorialWindow::Open() {
    SetPageActive(_tutorialIndex, true);
    return BaseWindow::Open();
}

void TutorialWindow::Close() {
    if (IsClosed()) {
        return;  // swipes stay as they are: a result window may be up
    }
    // Once the level has ended its result window is up, or on its way: swipes stay off under it.
    const auto game = Korvel::Model::Models::Get<Model::GameModel>();
    const auto input = Korvel::Model::Models::Get<Model::InputModel>();
    if (input != nullptr && (game == nullptr || !game->LevelEnded())) {
        input->SetGameState(Model::GameState::Play);
    }
    // Closed on any page (its close button, its back area), the page it showed goes too, so that the
    // next opening shows the first page alone.
    SetPageActive(_tutorialIndex, false);
    _tutorialIndex = 0;
    BaseWindow::Close();
}

void TutorialWindow::OnTutorialButton() {
    if (_tutorialIndex + 1 >= PageCount()) {
        SetPageActive(_tutorialIndex, false);
        Close();
        return;
    }
    SetPageActive(_tutorialIndex, false);
    SetPageActive(_tutorialIndex + 1, true);
    ++_tutorialIndex;
}

void TutorialWindow::SetPageActive(int index, bool active) {
    if (index < 0 || index >= PageCount()) {
        return;
    }
    if (Engine::Transform* page = _tutorials[static_cast<std::size_t>(index)].Get()) {
        page->GetGameObject().SetActive(active);
    }
}

}  // namespace Game::UI::Windows
