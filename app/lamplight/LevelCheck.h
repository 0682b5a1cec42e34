#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/Model/SwipeType.h"

namespace Lamplight {

// Plays every shipped level headless and walks its whole tree of choices: each sequence of swipes,
// one at each stop of the path, is replayed from the level's start, shortest first, and extended
// while the level waits for another choice. A sequence that wins, loses or comes to rest is one
// ending of the level. A level passes when some ending wins and some loses, when it is not won by
// always swiping the same way (in a level with more than one stop) or by every ending, and when it
// logs no error while it is played. Prints a table, one row per level, and a closing tally:
//
//     level  endings  won  lost  stuck  shortest win               won after  verdict
//         1        2    1     1      0  1: forward                    14.2 s  ok
//         2        4    4     0      0  2: left left                  20.0 s  FLAGGED: every ending wins
//     1 passed, 1 failed
class LevelCheck {
  public:
    // Returns the exit status: 0 when every level passed, 1 otherwise. With a replay file, the
    // shortest wins are also played one after another from a new player's first start (tutorial
    // pages, swipes, the rating prompt closed when it comes, the next-level button) and written
    // there as a replay of the whole set.
    //
    // Every level is played at both speeds: at normal speed, and skipping every wait with the HUD's
    // fast-forward whenever it is offered. A level whose endings differ between the two fails.
    // `shown` picks the speed whose table is printed.
    enum class Speed { Normal, Fast };
    static int Run(std::ostream& out, const std::string& replayFile = {}, Speed shown = Speed::Normal);

    enum class Ending { Won, Lost, Stuck, Choice };
    struct Outcome {
        Ending End = Ending::Stuck;
        std::vector<Game::Model::SwipeType> Options;  // the visible arrows at the stop, for a Choice
        std::vector<std::string> Errors;              // errors the game logged while it played
        int MaxLevels = 0;
        float Seconds = 0.0f;  // seconds of play (game time) from the level's start to its end
    };

    // Plays `level` from its start with the swipes given, one at each stop of the path, until the
    // level ends, stops for a choice beyond them, or nothing happens any more.
    static Outcome Play(std::int32_t level, const std::vector<Game::Model::SwipeType>& swipes, Speed speed);

    // What the search found in one level's tree of choices.
    struct Report {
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
    };
    static Report Search(std::int32_t level, Speed speed);

    // Plays the levels in turn from a new player's first start, winning each with its swipes, and
    // writes what was done as a replay (times in seconds of play since loading finished). Returns
    // false, with the reason in `error`, when a level does not come to its win.
    static bool WriteReplay(const std::string& file,
                            const std::vector<std::vector<Game::Model::SwipeType>>& wins, std::string& error);
};

}  // namespace Lamplight
