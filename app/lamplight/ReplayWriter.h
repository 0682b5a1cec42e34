#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Model/SwipeType.h"

namespace Lamplight {

// Plays the levels in turn from a new player's first start, winning each with its swipes, and
// writes what was done as a replay of the whole set: the tutorial's pages, the swipes, the rating
// prompt closed when it comes and the next-level button, each at the moment a quick player would
// act (times in seconds of play since loading finished).
class ReplayWriter {
  public:
    // `wins`: the swipes that win each level, the first level's first. Returns false, with the
    // reason in `error`, when a level does not come to its win or the file cannot be written.
    static bool Write(const std::string& file, const std::vector<std::vector<Game::Model::SwipeType>>& wins,
                      std::string& error);

  private:
    // A tap or a swipe the replay makes.
    struct Action {
        double Time = 0.0;
        std::int32_t Level = 0;
        std::string Button;  // empty for a swipe
        Game::Model::SwipeType Swipe = Game::Model::SwipeType::Forward;
    };
    // Plays the set, gathering its actions into `actions`; false, with the reason in `error`, when
    // a level does not come to its win.
    static bool Play(const std::vector<std::vector<Game::Model::SwipeType>>& wins,
                     std::vector<Action>& actions, std::string& error);
};

}  // namespace Lamplight
