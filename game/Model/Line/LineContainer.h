#pragma once

#include <memory>

#include "game/Model/Base/ModelsContainer.h"
#include "game/Model/Line/LineModel.h"

namespace Game::View {
class HouseView;
}

namespace Game::Model::Line {

// Every line on the map, drained once per frame in the order they were drawn. Lines outlive the
// level they were drawn in: nothing but ClearAll takes them off.
// Dormant: nothing in the game calls SpawnLine; the lines stay because the game's design includes them.
class LineContainer : public Base::ModelsContainer<LineModel> {
  public:
    // A new line from `currentHouse`, under the lines' root: a band of no length at the house.
    std::shared_ptr<LineModel> SpawnLine(View::HouseView& currentHouse);
    // Takes the line off the map and out of the container.
    void Destroy(LineModel& model);
    void StopSpawnAll();
    // Takes every line off the map and empties the container.
    void ClearAll();
};

}  // namespace Game::Model::Line
