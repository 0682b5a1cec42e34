#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Lamplight {

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode) {
    CommandLine options;
    CLI::App app{"Lamplight: light up the houses."};
    app.add_flag("--headless", options.Headless, "Run without a window or sound");
    app.add_option("--frames", options.Frames, "Run this many frames, then exit")
        ->check(CLI::Range(1, 100'000'000));
    // The range alone lets "nan" through (no comparison with it fails), and a frame of NaN
    // seconds would stop every timer and tween of the game.
    app.add_option("--fixed-dt", options.FixedDeltaTime, "Advance every frame by this many seconds")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return std::isfinite(std::strtof(text.c_str(), nullptr))
                           ? std::string()
                           : text + " is not a number of seconds";
            },
            "FINITE"))
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--data-dir", options.DataDir, "Folder of the player's saved progress and settings");
    app.add_option("--assets", options.AssetsDir, "Folder of the game's assets")
        ->check(CLI::ExistingDirectory);
    std::string language;
    app.add_option("--language", language, "Language of the texts (default: the system's, else English)")
        ->check(CLI::IsMember({"ru", "en"}, CLI::ignore_case));
    app.add_option("--replay", options.ReplayFile, "Play the timed swipes and taps of this replay file")
        ->check(CLI::ExistingFile);
    app.add_option("--screenshot", options.ScreenshotFile,
                   "Write the last frame drawn to this PNG file at exit")
        ->check(
            [](const std::string& path) {
                const std::filesystem::path folder = std::filesystem::path(path).parent_path();
                std::error_code error;
                return folder.empty() || std::filesystem::is_directory(folder, error)
                           ? std::string()
                           : "no folder " + folder.string() + " to write the screenshot in";
            },
            "FILE");
    // Not checked here: a font that cannot be opened is reported, and the game runs without text.
    app.add_option("--font", options.FontFile,
                   "Font file the texts are drawn in (default: $LAMPLIGHT_FONT, else DejaVu Sans)");
    app.add_flag("--check-levels", options.CheckLevels,
                 "Play every level headless, report whether each can be won and lost, and exit");
    app.add_option("--write-replay", options.WriteReplayFile,
                   "With --check-levels: write a replay that wins every level in turn from a first start")
        ->needs("--check-levels");
    app.add_flag("--fast-forward", options.FastForward,
                 "With --check-levels: print the table as played at three times speed")
        ->needs("--check-levels");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version print and succeed; everything else is a usage error.
        exitCode = app.exit(error) == 0 ? 0 : 2;
        return std::nullopt;
    }
    if (!language.empty()) {
        options.Language =
            language == "ru" ? Korvel::Localization::Language::Ru : Korvel::Localization::Language::En;
    }
    return options;
}

}  // namespace Lamplight
