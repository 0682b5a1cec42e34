#pragma once

#include <nlohmann/json.hpp>
#include <set>

#include "LevelSource.h"

namespace LevelGen {

// The map's look around its paths, placed from the level alone so every map is rebuilt the same:
// kerbs along the open sides of the roads, the ground under the playfield stepping down to the
// night around it, and trees, lamp posts and grass tufts on the free ground. Nothing is placed on a
// road, under a house or its label, or tall enough just in front of a road to hide the walkers.
class Scenery {
  public:
    static constexpr const char* Kerb = "Templates/Kerb";
    static constexpr const char* Ground = "Templates/Ground";
    static constexpr const char* Tree = "Templates/Tree";
    static constexpr const char* LampPost = "Templates/LampPost";
    static constexpr const char* Grass = "Templates/Grass";

    // Tiles of ground around the outermost road or house that still belong to the playfield.
    static constexpr int kMargin = 1;

    Scenery(const Level& level, const std::set<GridPoint>& roads);

    nlohmann::ordered_json Kerbs() const;
    nlohmann::ordered_json GroundLayers() const;
    nlohmann::ordered_json Decoration() const;

  private:
    bool IsRoad(GridPoint at) const { return _roads.contains(at); }
    // A house's own spot and the ground its light pool and label cover.
    bool NearHouse(GridPoint at) const;
    bool IsPoint(GridPoint at) const;
    // Whether something tall at `at`, `reach` tiles to either side, would stand in front of a road or
    // a house, seen from the camera.
    bool HidesSomething(GridPoint at, int reach) const;
    bool BesideRoad(GridPoint at) const;
    // A number fixed by the level and the spot, to pick and place decoration the same every time.
    unsigned Dice(GridPoint at, unsigned salt) const;

    const Level& _level;
    const std::set<GridPoint>& _roads;
    GridPoint _low;  // the playfield's corners, in tiles
    GridPoint _high;
};

}  // namespace LevelGen
