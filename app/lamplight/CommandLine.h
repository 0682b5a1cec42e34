#pragma once

#include <optional>
#include <string>
#include <vector>

#include "korvel/Localization/Language.h"
#include "platform/sdl/SdlWindow.h"

namespace Lamplight {

// What the player or a script asked for on the command line.
struct CommandLine {
    // No window and no sound: SDL's dummy video driver, frames drawn in software into memory.
    bool Headless = false;
    // Headless: the size of the picture that stands for the screen, in pixels.
    int Width = Platform::SdlWindow::kDefaultWidth;
    int Height = Platform::SdlWindow::kDefaultHeight;
    // Frames to run before exiting; none: run until the window closes (headless: until interrupted).
    std::optional<int> Frames;
    // Seconds per frame for a deterministic run; none: the real time between frames.
    std::optional<float> FixedDeltaTime;
    std::string DataDir;    // empty: the default data folder
    std::string AssetsDir;  // empty: the project's own assets
    // The language of the texts; None: Russian on a Russian system locale, else English.
    Korvel::Localization::Language Language = Korvel::Localization::Language::None;
    std::string ReplayFile;      // empty: no replay; otherwise its actions are played as input
    std::string ScreenshotFile;  // empty: none; otherwise the last frame drawn is written there as a PNG
    // The font texts are drawn in; empty: LAMPLIGHT_FONT, else DejaVu Sans.
    std::string FontFile;
    // Play every level headless, report which can be won and lost, and exit.
    bool CheckLevels = false;
    // With CheckLevels: also write a replay that wins the whole set with the shortest wins.
    std::string WriteReplayFile;
    // With CheckLevels: print the table as played at three times speed (both speeds are played).
    bool FastForward = false;
};

// Parses the arguments. Returns the options, or nothing when the program should exit at once with
// `exitCode` (0 after --help, 2 after a bad argument, with the message printed).
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace Lamplight
