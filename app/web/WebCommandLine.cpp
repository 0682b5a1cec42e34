#include "WebCommandLine.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>

namespace Lamplight {

std::optional<WebCommandLine> ParseWebCommandLine(int argc, char** argv, int& exitCode) {
    WebCommandLine options;
    CLI::App app{"Lamplight in WebAssembly, run outside a browser."};
    // A frame of NaN seconds would stop every timer and tween, and the range alone lets it through.
    CLI::Option* fixedDeltaTime =
        app.add_option("--fixed-dt", options.FixedDeltaTime, "Advance every frame by this many seconds")
            ->check(CLI::Validator(
                [](const std::string& text) {
                    return std::isfinite(std::strtof(text.c_str(), nullptr))
                               ? std::string()
                               : text + " is not a number of seconds";
                },
                "FINITE"))
            ->check(CLI::Range(0.0001f, 1.0f));
    // Outside a browser no display paces the frames: a counted run is a run of fixed steps.
    app.add_option("--frames", options.Frames, "Run this many frames of --fixed-dt seconds, then exit")
        ->check(CLI::Range(1, 100'000'000))
        ->needs(fixedDeltaTime);
    app.add_option("--replay", options.ReplayFile, "Play the timed swipes and taps of this replay file")
        ->check(CLI::ExistingFile);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        exitCode = app.exit(error) == 0 ? 0 : 2;
        return std::nullopt;
    }
    return options;
}

}  // namespace Lamplight
