#pragma once

#include "engine/Core/Event.h"

namespace Lamplight {

// Writes a line to the game's log whenever a level starts, is won or is lost, so that a player's
// terminal, a replay or a script watching the game can follow the play:
//
//     [info] Level 1 started
//     [info] Level 1 complete
//     [info] Level 2 failed: the leader ran into other units at x 3.0, z 5.0
class LevelLog {
  public:
    LevelLog();
    ~LevelLog();
    LevelLog(const LevelLog&) = delete;
    LevelLog& operator=(const LevelLog&) = delete;

  private:
    Engine::EventToken _token;
};

}  // namespace Lamplight
