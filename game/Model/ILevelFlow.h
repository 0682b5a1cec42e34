#pragma once

#include "game/Model/LossCause.h"
#include "game/Model/SwipeType.h"

namespace Game::Model {

// What the gameplay asks of the level flow (the game model): where swipes go, how a level ends, and
// whether every goal of the level is done. The level flow registers itself in Models; the gameplay
// finds it there with Models::Get<ILevelFlow>().
class ILevelFlow {
  public:
    virtual ~ILevelFlow() = default;

    // The player's choice at a junction; handed to the map's path.
    virtual void Swipe(SwipeType swipeType) = 0;
    // Ends the level as won or lost: a goal filled, an environment house filled too early, or a
    // path's leader ran into another unit.
    virtual void EndLevel(bool complete) = 0;
    // Ends the level as lost by one of the rules of play, saying which and where.
    virtual void LoseLevel(const LossCause& cause) = 0;
    // Whether the level's progress (completed goals out of all goals) has completed.
    virtual bool IsLevelProgressCompleted() const = 0;

  protected:
    ILevelFlow() = default;
    ILevelFlow(const ILevelFlow&) = default;
    ILevelFlow& operator=(const ILevelFlow&) = default;
};

}  // namespace Game::Model
