#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LevelReport.h"
#include "game/Model/SwipeType.h"

namespace Lamplight {

// Walks a level's whole tree of choices headless: each sequence of swipes, one at each stop of the
// path, is replayed from the level's start, shortest first, and extended while the level waits for
// another choice. A sequence that wins, loses or comes to rest is one ending of the level.
class LevelSolver {
  public:
    // Normal speed, or skipping every wait with the HUD's fast-forward whenever it is offered.
    enum class Speed { Normal, Fast };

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

    // Every ending of `level` at `speed`, within the search's limits.
    static LevelReport Search(std::int32_t level, Speed speed);
};

}  // namespace Lamplight
