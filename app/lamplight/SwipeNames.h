#pragma once

#include <string>
#include <vector>

#include "game/Model/SwipeType.h"

namespace Lamplight {

// A swipe as the level check's table and the replay file write it: "forward", "right", "left",
// "back".
const char* SwipeName(Game::Model::SwipeType swipe);
// Swipes in turn, a space between two; "-" for none.
std::string SwipeNames(const std::vector<Game::Model::SwipeType>& swipes);

}  // namespace Lamplight
