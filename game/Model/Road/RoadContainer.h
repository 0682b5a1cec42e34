#pragma once

#include <memory>

#include "game/Model/Base/ModelsContainer.h"
#include "game/Model/Road/RoadModel.h"

namespace Game::Model::Road {

// The road models of the level.
class RoadContainer : public Base::ModelsContainer<RoadModel> {
  public:
    std::shared_ptr<RoadModel> CreateRoad() { return Create(true); }
};

}  // namespace Game::Model::Road
