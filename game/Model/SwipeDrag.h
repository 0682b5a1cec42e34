#pragma once

#include "engine/Input/MouseDrag.h"
#include "game/Model/SwipeType.h"

namespace Game::Model {

// A player's swipe as the mouse makes it: pressed in the middle of the screen, dragged 160 pixels
// (twice the input's dead zone) in the swipe's direction over four frames, so that it counts while
// the button is still held, and released. Replays, the level check, benchmarks and tests swipe with it.
Engine::MouseDrag SwipeDrag(SwipeType swipe);

}  // namespace Game::Model
