#pragma once

namespace Game::Model::Layers {

// The physics layers of the map's objects; trigger handlers tell what they touched by them.
inline constexpr int kHouses = 8;
inline constexpr int kFloor = 9;
inline constexpr int kBorders = 10;
inline constexpr int kRoads = 13;
inline constexpr int kUnits = 14;

}  // namespace Game::Model::Layers
