#pragma once

namespace Game {

// Switches for development builds, off in every build that ships.
// Dormant: nothing in the game reads them; kept as the place where development switches belong.
struct DevFlags {
    static constexpr bool DEV_TOOLS = false;
    static constexpr bool RESET = false;
};

}  // namespace Game
