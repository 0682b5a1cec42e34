#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <span>

#include "game/Model/TutorialTopic.h"

namespace Game::Model::Numbers {
class GameProgress;
}

namespace Game::Model {

// What the level flow asks of the screens around a level: the HUD (its progress bar, level number
// and restart button), the two result windows and the tutorial. The screens install themselves
// here; without them the level flow still runs, and the calls go nowhere.
class LevelScreens {
  public:
    virtual ~LevelScreens() = default;

    // Binds the level progress to the HUD's bar and opens the HUD (once, when the game starts).
    virtual void ShowHud(const std::shared_ptr<Numbers::GameProgress>& levelProgress) = 0;
    virtual void SetRestartActive(bool active) = 0;
    virtual void SetLevelId(std::int32_t level) = 0;
    // The level-complete window; its button calls GameModel::NextLevel.
    virtual void OpenLevelComplete() = 0;
    // The level-failed window; its button calls GameModel::RestartLevel.
    virtual void OpenLevelFailed() = 0;
    // The paged tutorial: the first start's pages (how to swipe, what the houses want) when
    // `firstStart`, then a page for each of `topics`; closing it puts swipes back into play. Returns
    // whether a tutorial window opened.
    virtual bool OpenTutorial(bool firstStart, std::span<const TutorialTopic> topics) = 0;
    // A goal house completed: `units` is its count, `worldPosition` where it stands on the map.
    virtual void ShowGoalReward(glm::vec3 /*worldPosition*/, std::int32_t /*units*/) {}

    // The installed screens, or null.
    static LevelScreens* Current() { return _current.get(); }
    static void SetCurrent(std::shared_ptr<LevelScreens> screens) { _current = std::move(screens); }

  private:
    static inline std::shared_ptr<LevelScreens> _current;
};

}  // namespace Game::Model
