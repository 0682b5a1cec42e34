#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/UI/GameScreens.h"

namespace Testing {

// The game's screens, recording what the level flow asks of them, with the frame each request came
// in, before the real HUD and windows answer.
class RecordingScreens final : public Game::UI::GameScreens {
  public:
    explicit RecordingScreens(const int& frame) : _frame(frame) {}

    void ShowHud(const std::shared_ptr<Game::Model::Numbers::GameProgress>& levelProgress) override;
    void SetRestartActive(bool active) override;
    void SetLevelId(std::int32_t level) override;
    void OpenLevelComplete() override;
    void OpenLevelFailed() override;

    std::shared_ptr<Game::Model::Numbers::GameProgress> HudProgress;
    int HudOpened = 0;
    bool RestartActive = false;
    std::int32_t LevelId = 0;
    std::vector<int> CompleteOpenedAt;  // frames at which the level-complete window was opened
    std::vector<int> FailedOpenedAt;

  private:
    const int& _frame;
};

}  // namespace Testing
