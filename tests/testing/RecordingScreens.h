#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Model/LevelScreens.h"

namespace Testing {

// Stands in for the HUD and the result windows: records what the level flow asks of them, with
// the frame each request came in.
class RecordingScreens final : public Game::Model::LevelScreens {
  public:
    explicit RecordingScreens(const int& frame) : _frame(frame) {}

    void ShowHud(const std::shared_ptr<Game::Model::Numbers::GameProgress>& levelProgress) override;
    void SetRestartActive(bool active) override { RestartActive = active; }
    void SetLevelId(std::int32_t level) override { LevelId = level; }
    void OpenLevelComplete() override { CompleteOpenedAt.push_back(_frame); }
    void OpenLevelFailed() override { FailedOpenedAt.push_back(_frame); }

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
