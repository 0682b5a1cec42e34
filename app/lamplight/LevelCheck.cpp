/*
 * Searches one level after another at both speeds, prints a row for each as soon as it is known,
 * and turns the tally into the exit status. The shortest wins are collected in level order and
 * handed to the replay writer after the loop, provided that no level failed.
 */
#include "LevelCheck.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "LevelReport.h"
#include "ReplayWriter.h"

namespace Lamplight {

int LevelCheck::Run(std::ostream& out, const std::string& replayFile, LevelSolver::Speed shown) {
    using Speed = LevelSolver::Speed;
    const auto began = std::chrono::steady_clock::now();
    int passed = 0;
    int failed = 0;
    // How many levels there are is learned from the reports: the loop starts out with one, and a
    // report of level 1 with MaxLevels 12 extends it to 12.
    int levels = 1;
    std::vector<std::vector<Game::Model::SwipeType>> wins;
    out << LevelReport::Heading() << "\n";
    for (std::int32_t level = 1; level <= levels; ++level) {
        LevelReport report = LevelSolver::Search(level, shown);
        const LevelReport other =
            LevelSolver::Search(level, shown == Speed::Normal ? Speed::Fast : Speed::Normal);
        report.SpeedDifference = report.DifferenceFrom(other);
        levels = std::max(levels, report.MaxLevels);
        out << report.Row() << "\n";
        for (const std::string& error : report.Errors) {
            out << fmt::format("       error: {}\n", error);
        }
        ++(report.Passed() ? passed : failed);
        wins.push_back(report.Shortest);
        out.flush();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    out << fmt::format("checked {} levels at both speeds in {:.1f} s; the table is at {}\n", levels, seconds,
                       shown == Speed::Normal ? "normal speed" : "three times speed");
    out << fmt::format("{} passed, {} failed\n", passed, failed);
    if (!replayFile.empty()) {
        std::string error;
        if (failed > 0) {
            out << fmt::format("no replay written to {}: not every level passed\n", replayFile);
        } else if (!ReplayWriter::Write(replayFile, wins, error)) {
            out << fmt::format("no replay written to {}: {}\n", replayFile, error);
            // No level failed on this branch, so the count is 0; raising it to 1 makes the exit
            // status 1, although the tally above was printed with 0 failed.
            failed = std::max(failed, 1);
        } else {
            out << fmt::format("replay of the whole set written to {}\n", replayFile);
        }
    }
    out.flush();
    return failed == 0 ? 0 : 1;
}

}  // namespace Lamplight
