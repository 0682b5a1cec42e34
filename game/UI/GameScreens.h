#pragma once

#include <typeindex>
#include <unordered_set>

#include "game/Model/LevelScreens.h"

namespace Game::UI {

// The screens of the level flow, as the UI registry holds them: the HUD, the two result windows, the
// rating window offered over the level-complete window once the player is far enough, the bubbles a
// completed goal sends to the HUD's progress bar, and the tutorial.
// The loader installs it once the registry is initialised, unless one is installed already (tests
// install one that also records what it was asked); every call looks its window up by type,
// so it follows the UI the registry has at that moment. A screen the UI lacks is reported, and the
// level flow goes on without it.
class GameScreens : public Model::LevelScreens {
  public:
    void ShowHud(const std::shared_ptr<Model::Numbers::GameProgress>& levelProgress) override;
    void SetRestartActive(bool active) override;
    void SetLevelId(std::int32_t level) override;
    void OpenLevelComplete() override;
    void OpenLevelFailed() override;
    bool OpenTutorial(bool firstStart, std::span<const Model::TutorialTopic> topics) override;
    void ShowGoalReward(glm::vec3 worldPosition, std::int32_t units) override;

  private:
    // The level being played, as the level flow last said.
    std::int32_t _level = 0;
    // The screens found missing so far, each reported once.
    std::unordered_set<std::type_index> _reported;
};

}  // namespace Game::UI
