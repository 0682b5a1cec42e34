/*
 * Turns swipes into the words used for them in text.
 */
#include "SwipeNames.h"

namespace Lamplight {

using Game::Model::SwipeType;

const char* SwipeName(SwipeType swipe) {
    switch (swipe) {
        case SwipeType::Forward:
            return "forward";
        case SwipeType::Right:
            return "right";
        case SwipeType::Left:
            return "left";
        // Back leaves the switch for the final return, which also gives the function a result
        // after the switch.
        case SwipeType::Back:
            break;
    }
    return "back";
}

std::string SwipeNames(const std::vector<SwipeType>& swipes) {
    std::string names;
    for (SwipeType swipe : swipes) {
        names += names.empty() ? "" : " ";
        names += SwipeName(swipe);
    }
    // An empty list still yields a visible mark.
    return names.empty() ? "-" : names;
}

}  // namespace Lamplight
