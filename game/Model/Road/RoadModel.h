#pragma once

#include "game/View/Road/RoadView.h"
#include "korvel/Model/ModelWithView.h"

namespace Game::Model::Road {

// The logic of one road tile. The tiles of a map work on their own (a unit crossing one paints it),
// so nothing makes road models during play.
class RoadModel : public Korvel::Model::ModelWithView<View::Road::RoadView> {};

}  // namespace Game::Model::Road
