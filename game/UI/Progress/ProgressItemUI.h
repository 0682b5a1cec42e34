#pragma once

#include <memory>

#include "engine/Core/Event.h"
#include "game/UI/GameParamUI.h"

namespace Game::Model::Numbers {
class GameParam;
class Progress;
}  // namespace Game::Model::Numbers

namespace Game::UI::Progress {

// The base of the widgets that show a progress (the level's completed houses, a timer): bound with
// SetProgress, it redraws within every change of the progress, and within every level change of a
// levelled parameter that is the progress's target.
//
// A widget holds one binding: binding another progress first lets go of the previous one, and the
// widget lets go of its progress when it is destroyed, so a progress never calls a widget that is
// gone.
class ProgressItemUI : public GameParamUI {
  public:
    ~ProgressItemUI() override;

    // Binds `progress` and redraws. A null progress is refused (logged) and the old binding stays.
    virtual void SetProgress(std::shared_ptr<Model::Numbers::Progress> progress);
    // Stops listening to the bound progress; it stays bound (Progress() still gives it).
    virtual void Destroy();

  protected:
    const std::shared_ptr<Model::Numbers::Progress>& Progress() const { return _progress; }
    // Shows the bound progress; nothing here.
    virtual void Redraw() {}

    void OnDestroy() override;

  private:
    void StopListening();

    std::shared_ptr<Model::Numbers::Progress> _progress;
    // What Redraw listens to: the progress itself, and the levelled parameter its target was when it
    // was bound (the progress may replace its target later; the subscription stays with that one).
    std::weak_ptr<Model::Numbers::Progress> _listenedProgress;
    Engine::EventToken _updatedToken;
    std::weak_ptr<Model::Numbers::GameParam> _listenedParam;
    Engine::EventToken _levelChangedToken;
};

}  // namespace Game::UI::Progress
