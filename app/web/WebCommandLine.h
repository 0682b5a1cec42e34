#pragma once

#include <optional>
#include <string>

namespace Lamplight {

// What a script asked for when it runs the bundle's game outside a browser (under node, headless):
// a page passes no arguments and plays in real time.
struct WebCommandLine {
    // Frames of FixedDeltaTime to run before exiting; none: frames follow the display until the page
    // closes.
    std::optional<int> Frames;
    // Seconds per frame for a deterministic run; none: the real time between frames.
    std::optional<float> FixedDeltaTime;
    std::string ReplayFile;  // empty: no replay; otherwise its actions are played as input
};

// Parses the arguments. Returns the options, or nothing when the program should exit at once with
// `exitCode` (0 after --help, 2 after a bad argument, with the message printed).
std::optional<WebCommandLine> ParseWebCommandLine(int argc, char** argv, int& exitCode);

}  // namespace Lamplight
