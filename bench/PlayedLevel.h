#pragma once

#include <cstdint>

#include "game/Model/SwipeType.h"

namespace Game::View::Path {
class PathView;
}

// The real game played as a player does, for the benchmarks that measure a level in play.
namespace Bench {

constexpr float kFrame = 1.0f / 60.0f;

// The path of the map being played; null while there is none.
Game::View::Path::PathView* MapPath();
// The player's swipe: a mouse drag of 160 pixels from the middle of the screen, over six frames.
void Swipe(Game::Model::SwipeType swipe);
// Loads the real game on the player's snapshot at `level`; returns whether loading finished with a
// path to play.
bool LoadAt(std::int32_t level);

}  // namespace Bench
