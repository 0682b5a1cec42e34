#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Model/GameModelBase.h"
#include "game/Saves/SnapshotTime.h"

namespace Game::Model {

// The game's central model: on top of the player's saved state it runs the level loop. It builds the
// current level from its map and house rows, counts the completed goal houses in the level progress,
// ends the level as won or lost, moves on to the next level or builds the same one again, passes
// swipes to the map's path, and keeps the session count and the play time that feed analytics.
//
// The level number is the region of the current game data; it starts at 1 and only grows.
class GameModel : public GameModelBase {
  public:
    GameModel();
    ~GameModel() override;

    Korvel::Model::BaseModel& Init() override;
    Korvel::Model::BaseModel& Start() override;
    // Counts the play time, advances the level's houses, then runs the postponed actions.
    void Update(float deltaTime) override;

    // Loading has finished: the current level starts.
    void OnLoaded();

    // The level being played, from 1.
    std::int32_t LevelNumber() const;
    // Completed goals out of all goals of the level being played.
    const std::shared_ptr<Numbers::GameProgress>& LevelProgress() const { return _levelProgress; }
    // Whether the level being played has ended (won or lost) and waits for its window.
    bool LevelEnded() const { return _levelEnded; }

    // Merges a record read from the snapshot: the saved lists, the first session's start and the
    // tutorial position.
    void CopyFrom(const GameModel& source);

    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;

    template <class V>
    void Fields(V& v) {
        GameModelBase::Fields(v);
        v("_tutorialId", _tutorialId);
        v("_tutorialStep", _tutorialStep);
        v("_last24SessionDay", _last24SessionDay);
        v("_firstSessionStartStr", _firstSessionStartStr);
    }

  private:
    void IncPlayTime(float deltaTime);
    void CheckStartedSession();
    std::int32_t SessionCount();

    std::shared_ptr<Numbers::GameParam> _totalPlayTime;
    std::optional<Saves::SnapshotTime::TimePoint> _firstSessionStart;
    std::shared_ptr<Numbers::GameProgress> _levelProgress;
    bool _levelEnded = false;
    std::int32_t _tutorialId = 0;
    std::int32_t _tutorialStep = 0;
    std::int32_t _last24SessionDay = 0;
    std::string _firstSessionStartStr;
};

}  // namespace Game::Model
