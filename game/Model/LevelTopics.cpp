/*
 * Works out which tutorial pages a level calls for from its goal houses and its roads, and names
 * the store key of each page. Of runs three independent checks and appends in a fixed order, so
 * the order of its ifs is the order of the result. Nothing is kept between calls.
 */
#include "game/Model/LevelTopics.h"

#include <algorithm>

#include "engine/Scene/GameObject.h"
#include "game/Model/House/HouseModel.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathPoint.h"

namespace Game::Model {

namespace {

// Null entries and sources are passed over, so a level whose only Environment house is a source
// does not bring in the Lake topic.
bool HasGoalOf(const std::vector<std::shared_ptr<House::HouseModel>>& houses, House::HouseType type) {
    return std::any_of(houses.begin(), houses.end(), [type](const std::shared_ptr<House::HouseModel>& house) {
        return house != nullptr && !house->HouseParam().ActiveOnStart &&
               house->HouseParam().HouseType == type;
    });
}

// A junction one of whose branches ends back at it: choosing that branch walks a lap and asks again.
bool HasLoop(const View::MapView& map) {
    const auto& points = map.Points();
    return std::any_of(points.begin(), points.end(), [](const Engine::Ref<View::Path::PathPoint>& point) {
        const View::Path::PathPoint* junction = point.Get();
        if (junction == nullptr) {
            return false;
        }
        const Engine::Transform* at = &junction->GetTransform();
        const auto& ways = junction->Ways();
        return std::any_of(ways.begin(), ways.end(), [at](const View::Path::Way& way) {
            // Compares addresses, not positions: a way listing B, C and the junction's own
            // transform is a loop, while a different point at the same spot is not. An empty
            // reference cannot match, because the junction's address is never null.
            return std::any_of(way.PathPoints.begin(), way.PathPoints.end(),
                               [at](const Engine::Ref<Engine::Transform>& p) { return p.Get() == at; });
        });
    });
}

}  // namespace

std::vector<TutorialTopic> LevelTopics::Of(const std::vector<std::shared_ptr<House::HouseModel>>& houses,
                                           const View::MapView& map) {
    std::vector<TutorialTopic> topics;
    if (HasGoalOf(houses, House::HouseType::Environment)) {
        topics.push_back(TutorialTopic::Lake);
    }
    if (HasGoalOf(houses, House::HouseType::Simple)) {
        topics.push_back(TutorialTopic::Mill);
    }
    if (HasLoop(map)) {
        topics.push_back(TutorialTopic::Loop);
    }
    return topics;
}

std::string_view LevelTopics::SeenKey(TutorialTopic topic) {
    switch (topic) {
        case TutorialTopic::Lake:
            return "tutorial_seen_lake";
        case TutorialTopic::Mill:
            return "tutorial_seen_mill";
        case TutorialTopic::Loop:
            return "tutorial_seen_loop";
    }
    // Reached only by a value outside the three cases above.
    return "tutorial_seen";
}

}  // namespace Game::Model
