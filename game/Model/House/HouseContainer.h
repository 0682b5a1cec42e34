#pragma once

#include <memory>

#include "game/Balance/HouseParam.h"
#include "game/Model/Base/ModelsContainer.h"
#include "game/Model/House/HouseModel.h"

namespace Game::Model::House {

// The houses of the level being played, advanced once per frame.
class HouseContainer : public Base::ModelsContainer<HouseModel> {
  public:
    // A new house built from its row (initialised and started, not yet bound to a view).
    std::shared_ptr<HouseModel> CreateHouse(const Balance::HouseParam& houseParam);
    // Forgets every house; their views go with the map.
    void CleatAll();
};

}  // namespace Game::Model::House
