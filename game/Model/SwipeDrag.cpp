/*
 * Turns a swipe direction into a mouse drag from the screen's centre, straight along one axis. The
 * screen size is read at each call, while the length stays fixed in pixels.
 */
#include "game/Model/SwipeDrag.h"

#include <glm/vec2.hpp>

#include "engine/Platform/Screen.h"

namespace Game::Model {
namespace {

constexpr float kSwipeLength = 160.0f;  // screen pixels
constexpr int kSwipeMoves = 4;

// Screen directions, y up: Forward swipes upward.
glm::vec2 Direction(SwipeType swipe) {
    switch (swipe) {
        case SwipeType::Forward:
            return {0.0f, 1.0f};
        case SwipeType::Right:
            return {1.0f, 0.0f};
        case SwipeType::Left:
            return {-1.0f, 0.0f};
        // Back shares the downward result below with any value outside the enum.
        case SwipeType::Back:
            break;
    }
    return {0.0f, -1.0f};
}

}  // namespace

Engine::MouseDrag SwipeDrag(SwipeType swipe) {
    const glm::vec2 centre(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                           static_cast<float>(Engine::Screen::Height()) * 0.5f);
    // On a 1000 by 2000 screen, Forward runs from (500, 1000) to (500, 1160).
    return {centre, centre + Direction(swipe) * kSwipeLength, kSwipeMoves};
}

}  // namespace Game::Model
