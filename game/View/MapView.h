#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "korvel/View/ViewWithModel.h"

namespace Game::Model {
class MapModel;
}

namespace Game::View::Path {
class PathView;
class PathPoint;
}  // namespace Game::View::Path

namespace Game::View::Road {
class RoadView;
}

namespace Game::View {

class HouseView;

// The root of a level map: its id, its steerable path, and the junctions and road tiles found in it
// when it starts.
class MapView : public Korvel::View::ViewWithModel<Model::MapModel> {
  public:
    std::string_view TypeName() const override { return "MapView"; }
    // "_id", "_path", "_roads", "_points".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Places the map under `parent` (keeping it where it is in the world) and starts its path,
    // junctions and road tiles.
    void Init(Engine::Transform* parent);
    using ViewWithModel::Init;

    // The components on active objects of the map, depth first, parents before children.
    void FindRoads();
    void FindPoints();
    std::vector<HouseView*> FindHouses() const;

    int Id() const { return _id; }
    View::Path::PathView* Path() const { return _path.Get(); }
    const std::vector<Engine::Ref<View::Road::RoadView>>& Roads() const { return _roads; }
    const std::vector<Engine::Ref<View::Path::PathPoint>>& Points() const { return _points; }

  private:
    int _id = 0;
    Engine::Ref<View::Path::PathView> _path;
    std::vector<Engine::Ref<View::Road::RoadView>> _roads;
    std::vector<Engine::Ref<View::Path::PathPoint>> _points;
};

}  // namespace Game::View
