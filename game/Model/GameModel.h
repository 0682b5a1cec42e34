#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Tween/Tween.h"
#include "game/Enums/GameSoundType.h"
#include "game/Model/FastForward.h"
#include "game/Model/GameModelBase.h"
#include "game/Model/ILevelFlow.h"
#include "game/Saves/SnapshotTime.h"

namespace Engine {
class KeyValueStore;
}

namespace Game::Model {

class MapModel;
class InputModel;
namespace House {
class HouseModel;
class HouseContainer;
}  // namespace House
namespace Unit {
class UnitContainer;
}

// The game's central model: on top of the player's saved state it runs the level loop. It builds the
// current level from its map and house rows, counts the completed goal houses in the level progress,
// ends the level as won or lost, moves on to the next level or builds the same one again, passes
// swipes to the map's path, and keeps the session count and the play time that feed analytics.
//
// The level number is the region of the current game data; it starts at 1 and only grows.
class GameModel : public GameModelBase, public ILevelFlow {
  public:
    // The store key that records that the player has seen the first start's tutorial window; it
    // opens only while the key is absent.
    static constexpr std::string_view KEY_TUTORIAL_SHOWN = "tutorial_shown";
    // A returning player's store, who has seen the first start's tutorial and every topic's page
    // (LevelTopics::SeenKey): no tutorial window opens over a level.
    static void MarkEveryTutorialSeen(Engine::KeyValueStore& store);
    // A goal that completes gives a short buzz where the phone has a vibrator.
    static constexpr std::int64_t kGoalCompletedBuzz = 40;  // milliseconds

    GameModel();
    ~GameModel() override;

    Korvel::Model::BaseModel& Init() override;
    Korvel::Model::BaseModel& Start() override;
    // Counts the play time, advances the level's houses, then runs the postponed actions.
    void Update(float deltaTime) override;

    // Loading has finished: the current level starts.
    void OnLoaded();
    // Takes the level down and builds it again from its map (the HUD's restart button and the
    // level-failed window).
    void RestartLevel();
    // Moves on to the next level and saves (the level-complete window).
    void NextLevel();
    // Ends the level as won or lost, once: a level that has ended stays ended until the next one
    // starts. Won, the progress NextLevel would save is saved at once and the level-complete window
    // opens CompleteLevelDelay seconds later; lost, the level-failed window opens at once. Swipes
    // are ignored from here on.
    void EndLevel(bool complete) override;
    // Ends the level as lost by a rule of play; the failed window and the log say which, and the
    // map marks where.
    void LoseLevel(const LossCause& cause) override;
    // Hands the swipe to the map's path.
    void Swipe(SwipeType swipeType) override;
    bool IsLevelProgressCompleted() const override;

    // Whether the HUD offers to skip the wait: the level is played, its path moves and no choice
    // waits.
    bool CanFastForward() const;
    // Three times speed until the next junction asks or the level ends (the HUD's fast-forward
    // button). Ignored while it is not offered.
    void StartFastForward();
    // Back to normal speed before the run would end by itself.
    void StopFastForward();
    bool IsFastForward() const { return _fastForward.IsOn(); }

    // The level being played, from 1.
    std::int32_t LevelNumber() const;
    // Completed goals out of all goals of the level being played.
    const std::shared_ptr<Numbers::GameProgress>& LevelProgress() const { return _levelProgress; }
    // Whether the level being played has ended (won or lost) and waits for its window.
    bool LevelEnded() const { return _levelEnded; }
    // Why the level being played was lost; its rule is None while it has not been lost by a rule.
    const LossCause& LastLossCause() const { return _lossCause; }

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
    void StartLevel();
    void ClearScene();
    void LoadMapViews();
    void RegisterHouses();
    void OpenTutorial();
    void OnHouseComplete(House::HouseModel& house);
    void OpenLevelComplete();
    // Through the player's sound switch.
    static void PlaySound(Enums::GameSoundType type);
    // The softer music under a result window; the music of play comes back, from its beginning, with
    // the level after it. A restart in the middle of play leaves the music as it is.
    static void PlayResultMusic();
    static void PlayLevelMusic();
    // Shows on the map where the level was lost: the house that filled early flashes, a collision
    // bursts where the leader ran in.
    void MarkLossCause();
    void SaveWonLevel();
    void IncPlayTime(float deltaTime);
    void CheckStartedSession();
    std::int32_t SessionCount();

    std::shared_ptr<Numbers::GameParam> _totalPlayTime;
    std::weak_ptr<MapModel> _map;
    std::optional<Saves::SnapshotTime::TimePoint> _firstSessionStart;
    std::weak_ptr<InputModel> _inputModel;
    // The houses of the level being played, advanced every frame on top of the house container's
    // own pass.
    std::vector<std::shared_ptr<House::HouseModel>> _houseModels;
    std::weak_ptr<Unit::UnitContainer> _unitContainer;
    std::weak_ptr<House::HouseContainer> _houseContainer;
    std::shared_ptr<Numbers::GameProgress> _levelProgress;
    // The wait before the level-complete window opens; killed when the level is taken down first.
    Engine::Tween _completeWindowDelay;
    bool _levelEnded = false;
    LossCause _lossCause;
    FastForward _fastForward;
    std::int32_t _tutorialId = 0;
    std::int32_t _tutorialStep = 0;
    std::int32_t _last24SessionDay = 0;
    std::string _firstSessionStartStr;
};

}  // namespace Game::Model
