/*
 * Finds a level's house row by id, searching in order; the first match wins.
 */
#include "game/Balance/LevelParam.h"

namespace Game::Balance {

const HouseParam* LevelParam::FindHouse(std::int32_t id) const {
    for (const HouseParam& house : houses) {
        if (house.Id == id) {
            return &house;
        }
    }
    return nullptr;
}

}  // namespace Game::Balance
