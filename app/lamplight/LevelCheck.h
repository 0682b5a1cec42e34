#pragma once

#include <ostream>
#include <string>

#include "LevelSolver.h"

namespace Lamplight {

// Plays every shipped level headless and walks its whole tree of choices (LevelSolver). A level
// passes when some ending wins and some loses, when it is not won by always swiping the same way
// (in a level with more than one stop) or by every ending, and when it logs no error while it is
// played. Prints a table, one row per level, and a closing tally:
//
//     level  endings  won  lost  stuck  shortest win               won after  verdict
//         1        2    1     1      0  1: forward                    14.2 s  ok
//         2        4    4     0      0  2: left left                  20.0 s  FLAGGED: every ending wins
//     1 passed, 1 failed
class LevelCheck {
  public:
    // Returns the exit status: 0 when every level passed, 1 otherwise. With a replay file, the
    // shortest wins are also played one after another from a new player's first start and written
    // there as a replay of the whole set (ReplayWriter).
    //
    // Every level is played at both speeds: at normal speed, and skipping every wait with the HUD's
    // fast-forward whenever it is offered. A level whose endings differ between the two fails.
    // `shown` picks the speed whose table is printed.
    static int Run(std::ostream& out, const std::string& replayFile = {},
                   LevelSolver::Speed shown = LevelSolver::Speed::Normal);
};

}  // namespace Lamplight
