#include "tests/testing/RecordingScreens.h"

namespace Testing {

void RecordingScreens::ShowHud(const std::shared_ptr<Game::Model::Numbers::GameProgress>& levelProgress) {
    HudProgress = levelProgress;
    ++HudOpened;
}

}  // namespace Testing
