#pragma once

namespace Game {

// Switches for development builds, off in every build that ships. The game does not read them yet.
struct DevFlags {
    static constexpr bool DEV_TOOLS = false;
    static constexpr bool RESET = false;
};

}  // namespace Game
