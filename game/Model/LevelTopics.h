#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/Model/TutorialTopic.h"

namespace Game::View {
class MapView;
}

namespace Game::Model::House {
class HouseModel;
}

namespace Game::Model {

// What a level brings in that the tutorial window has a page for: the kinds of its goal houses (a
// source is no goal, so its kind is not asked of the player) and the loops of its roads.
class LevelTopics {
  public:
    // The topics of the level of `houses` on `map`, each once, in the order of their pages.
    static std::vector<TutorialTopic> Of(const std::vector<std::shared_ptr<House::HouseModel>>& houses,
                                         const View::MapView& map);
    // The store key that keeps a topic's page seen by this player: "tutorial_seen_lake", …
    static std::string_view SeenKey(TutorialTopic topic);
};

}  // namespace Game::Model
