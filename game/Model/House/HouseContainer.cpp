/*
 * Builds a level's houses from their balance rows, starting each one on creation, and drops them
 * all together.
 */
#include "game/Model/House/HouseContainer.h"

namespace Game::Model::House {

std::shared_ptr<HouseModel> HouseContainer::CreateHouse(const Balance::HouseParam& houseParam) {
    std::shared_ptr<HouseModel> house = Create(true);
    house->Start(houseParam);
    return house;
}

void HouseContainer::CleatAll() {
    All.clear();
}

}  // namespace Game::Model::House
