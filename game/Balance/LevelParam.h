#pragma once

#include <cstdint>
#include <vector>

#include "game/Balance/HouseParam.h"

namespace Game::Balance {

// The houses of one level, one row per house view of its map.
class LevelParam {
  public:
    // The level's number as authored; levels are found by their place in GameHouses.Levels.
    std::int32_t LevelID = 0;
    // Not read by the game.
    float TimeToLose = 0.0f;
    std::vector<HouseParam> houses;

    // The row of the house with this id, or null.
    const HouseParam* FindHouse(std::int32_t id) const;

    template <class V>
    void Fields(V& v) {
        v("LevelID", LevelID);
        v("TimeToLose", TimeToLose);
        v("houses", houses);
    }
};

}  // namespace Game::Balance
