#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "LevelSource.h"

namespace LevelGen {

// The templates the maps are built from; the gameplay authors them.
struct MapTemplates {
    static constexpr const char* House = "Templates/House";
    static constexpr const char* Road = "Templates/Road";
    static constexpr const char* Junction = "Templates/Junction";
};

// Scene units per grid tile.
constexpr double kTileSize = 1.0;

// The map template "Maps/loc-N" of a level: the map view with its path, the points and junctions, the houses,
// a road tile under every grid spot the path or a way crosses, and the scenery around them.
nlohmann::ordered_json MapTemplate(const Level& level);

// The level's row of GameHouses: its number and one house row per house.
nlohmann::ordered_json HouseRows(const Level& level);

}  // namespace LevelGen
