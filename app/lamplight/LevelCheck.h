#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/Model/SwipeType.h"

namespace Lamplight {

// Plays every shipped level headless and searches the swipe choices at each stop of the path,
// replaying each choice sequence from the level's start, shortest first, and extending only those
// that neither won nor lost. A level passes when some sequence wins it and some sequence loses it,
// and it logs no error while it is played. Prints one line per level and a closing tally:
//
//     level 1: winnable in 1 swipes: forward; losable: yes
//     level 2: NOT winnable
//     1 passed, 1 failed
class LevelCheck {
  public:
    // Returns the exit status: 0 when every level passed, 1 otherwise.
    static int Run(std::ostream& out);

    enum class Ending { Won, Lost, Stuck, Choice };
    struct Outcome {
        Ending End = Ending::Stuck;
        std::vector<Game::Model::SwipeType> Options;  // the visible arrows at the stop, for a Choice
        std::vector<std::string> Errors;              // errors the game logged while it played
        int MaxLevels = 0;
    };

    // Plays `level` from its start with the swipes given, one at each stop of the path, until the
    // level ends, stops for a choice beyond them, or nothing happens any more.
    static Outcome Play(std::int32_t level, const std::vector<Game::Model::SwipeType>& swipes);
};

}  // namespace Lamplight
