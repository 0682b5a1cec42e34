/*
 * Notes each request in public fields, then passes it on to GameScreens, so the record is already
 * in place while the base class responds.
 */
#include "tests/testing/RecordingScreens.h"

namespace Testing {

void RecordingScreens::ShowHud(const std::shared_ptr<Game::Model::Numbers::GameProgress>& levelProgress) {
    HudProgress = levelProgress;
    ++HudOpened;
    GameScreens::ShowHud(levelProgress);
}

void RecordingScreens::SetRestartActive(bool active) {
    RestartActive = active;
    GameScreens::SetRestartActive(active);
}

void RecordingScreens::SetLevelId(std::int32_t level) {
    LevelId = level;
    GameScreens::SetLevelId(level);
}

void RecordingScreens::OpenLevelComplete() {
    // _frame refers to the owner's live counter; this stores its value at the time of the call.
    CompleteOpenedAt.push_back(_frame);
    GameScreens::OpenLevelComplete();
}

void RecordingScreens::OpenLevelFailed() {
    FailedOpenedAt.push_back(_frame);
    GameScreens::OpenLevelFailed();
}

}  // namespace Testing
