/*
 * Binds a widget to a progress and calls the virtual Redraw when it changes. SetProgress releases
 * the old subscriptions, takes the new ones and redraws once; rebinding, Destroy and the
 * destructor all let go through StopListening. The shared _progress keeps the model alive, while
 * the weak pointers only remember whose events the tokens belong to.
 */
#include "game/UI/Progress/ProgressItemUI.h"

#include "engine/Core/Log.h"
#include "game/Model/Numbers/GameParam.h"
#include "game/Model/Numbers/GameProgress.h"

namespace Game::UI::Progress {

using Model::Numbers::GameParam;
using Model::Numbers::GameProgress;

ProgressItemUI::~ProgressItemUI() {
    StopListening();
}

void ProgressItemUI::SetProgress(std::shared_ptr<Model::Numbers::Progress> progress) {
    if (progress == nullptr) {
        Engine::Log::Info("Cannot set null progress");
        return;
    }
    StopListening();
    if (const auto* gameProgress = dynamic_cast<const GameProgress*>(progress.get())) {
        SetParamType(gameProgress->Type());
        if (auto param = std::dynamic_pointer_cast<GameParam>(progress->Target())) {
            _levelChangedToken = param->LevelChanged.Subscribe([this] { Redraw(); });
            _listenedParam = param;
        }
    }
    _progress = std::move(progress);
    _updatedToken = _progress->UpdatedEvent.Subscribe([this] { Redraw(); });
    _listenedProgress = _progress;
    Redraw();
}

void ProgressItemUI::Destroy() {
    StopListening();
}

void ProgressItemUI::OnDestroy() {
    Destroy();
}

// A publisher that is already gone is skipped by lock(). Resetting the pointers makes a repeated
// call harmless, as when OnDestroy is followed by the destructor.
void ProgressItemUI::StopListening() {
    if (auto param = _listenedParam.lock()) {
        param->LevelChanged.Unsubscribe(_levelChangedToken);
    }
    if (auto progress = _listenedProgress.lock()) {
        progress->UpdatedEvent.Unsubscribe(_updatedToken);
    }
    _listenedParam.reset();
    _listenedProgress.reset();
    _levelChangedToken = {};
    _updatedToken = {};
}

}  // namespace Game::UI::Progress
