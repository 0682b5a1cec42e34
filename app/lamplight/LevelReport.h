#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Model/SwipeType.h"

namespace Lamplight {

// What the search found in one level's tree of choices: the counts, whether they make the level
// pass, and the row of the level check's table that shows them.
struct LevelReport {
    std::int32_t Level = 0;
    int Endings = 0;  // distinct swipe sequences that end the level or leave it at rest
    int Won = 0;
    int Lost = 0;
    int Stuck = 0;    // endings that neither win nor lose: only a restart goes on
    int Cut = 0;      // sequences left unexplored at the search's limits
    int Deepest = 0;  // the most swipes any ending takes
    std::vector<Game::Model::SwipeType> Shortest;  // the first of the shortest winning sequences
    float ShortestSeconds = 0.0f;                  // seconds of play that win takes
    // The swipes that win the level when made at every stop.
    std::vector<Game::Model::SwipeType> SameWayWins;
    std::vector<std::string> Errors;
    int MaxLevels = 0;
    // What differs when the level is played at the other speed; empty when nothing does.
    std::string SpeedDifference;

    bool Winnable() const { return Won > 0; }
    bool Losable() const { return Lost > 0; }
    // Won by repeating one swipe, in a level with more than one stop to make.
    bool WonTheSameWay() const { return Deepest > 1 && !SameWayWins.empty(); }
    bool WonAnyWay() const { return Won > 0 && Won == Endings && Cut == 0; }
    bool Passed() const {
        return Winnable() && Losable() && !WonTheSameWay() && !WonAnyWay() && Errors.empty() &&
               SpeedDifference.empty();
    }

    // The table's heading, and this level's row under it (without a line end).
    static std::string Heading();
    std::string Row() const;
    // What this level's endings have that `other`'s (the same level at the other speed) do not, or
    // empty.
    std::string DifferenceFrom(const LevelReport& other) const;
};

}  // namespace Lamplight
