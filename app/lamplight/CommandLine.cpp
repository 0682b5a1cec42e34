#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Lamplight {
namespace {

constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 4096;

// Reads "540x1170" into the two sides; otherwise says what is wrong with the text.
std::string ReadSize(const std::string& text, int& width, int& height) {
    std::string usage = "'" + text + "' is not WIDTHxHEIGHT in pixels, such as 540x1170";
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 == text.size() || x > 5 || text.size() - x - 1 > 5) {
        return usage;
    }
    const std::string first = text.substr(0, x);
    const std::string second = text.substr(x + 1);
    const auto number = [](const std::string& side) {
        return side.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!number(first) || !number(second)) {
        return usage;
    }
    const int w = std::stoi(first);
    const int h = std::stoi(second);
    const auto inRange = [](int side) { return side >= kSmallestSide && side <= kLargestSide; };
    if (!inRange(w) || !inRange(h)) {
        return "'" + text + "': each side is " + std::to_string(kSmallestSide) + " to " +
               std::to_string(kLargestSide) + " pixels";
    }
    width = w;
    height = h;
    return {};
}

// An empty name would quietly mean "none" (or, for the data folder, the player's real one).
const CLI::Validator kNotEmpty(
    [](const std::string& text) {
        return text.empty() ? std::string("an empty name is no file or folder") : std::string();
    },
    "NOT EMPTY");

// A file the game writes at the end of a run: refused at once when its folder does not exist, not
// after the run.
CLI::Validator InAnExistingFolder(const std::string& what) {
    return CLI::Validator(
        [what](const std::string& path) {
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            std::error_code error;
            return folder.empty() || std::filesystem::is_directory(folder, error)
                       ? std::string()
                       : "no folder " + folder.string() + " to write the " + what + " in";
        },
        "FILE");
}

}  // namespace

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
    std::string size;
    app.add_option("--size", size, "Headless: the screen's size in pixels, WIDTHxHEIGHT (default: 540x1170)")
        ->check(CLI::Validator(
            [&options](const std::string& text) { return ReadSize(text, options.Width, options.Height); },
            "WxH"))
        ->needs("--headless");
    app.add_option("--data-dir", options.DataDir, "Folder of the player's saved progress and settings")
        ->check(kNotEmpty);
    app.add_option("--assets", options.AssetsDir, "Folder of the game's assets")
        ->check(CLI::ExistingDirectory);
    std::string language;
    app.add_option("--language", language, "Language of the texts (default: the system's, else English)")
        ->check(CLI::IsMember({"ru", "en"}, CLI::ignore_case));
    app.add_option("--replay", options.ReplayFile, "Play the timed swipes and taps of this replay file")
        ->check(CLI::ExistingFile);
    app.add_option("--screenshot", options.ScreenshotFile,
                   "Write the last frame drawn to this PNG file at exit")
        ->check(kNotEmpty)
        ->check(InAnExistingFolder("screenshot"));
    // Not checked here: a font that cannot be opened is reported, and the game runs without text.
    app.add_option("--font", options.FontFile,
                   "Font file the texts are drawn in (default: $LAMPLIGHT_FONT, else DejaVu Sans)");
    app.add_flag("--check-levels", options.CheckLevels,
                 "Play every level headless, report whether each can be won and lost, and exit");
    app.add_option("--write-replay", options.WriteReplayFile,
                   "With --check-levels: write a replay that wins every level in turn from a first start")
        ->needs("--check-levels")
        ->check(kNotEmpty)
        ->check(InAnExistingFolder("replay"));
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
