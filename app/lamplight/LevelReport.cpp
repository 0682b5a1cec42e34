#include "LevelReport.h"

#include <fmt/core.h>

#include "SwipeNames.h"

namespace Lamplight {

std::string LevelReport::Heading() {
    return fmt::format("{:>5}  {:>7}  {:>4}  {:>4}  {:>5}  {:<44} {:>9}  {}", "level", "endings", "won",
                       "lost", "stuck", "shortest win", "won after", "verdict");
}

std::string LevelReport::Row() const {
    std::vector<std::string> verdict;
    if (!Winnable()) {
        verdict.emplace_back("NOT winnable");
    }
    if (!Losable()) {
        verdict.emplace_back("NOT losable");
    }
    if (WonTheSameWay()) {
        verdict.push_back(fmt::format("FLAGGED: always {} wins", SwipeNames(SameWayWins)));
    }
    if (WonAnyWay()) {
        verdict.emplace_back("FLAGGED: every ending wins");
    }
    if (!Errors.empty()) {
        verdict.push_back(fmt::format("{} errors", Errors.size()));
    }
    if (!SpeedDifference.empty()) {
        verdict.push_back("SPEED CHANGES IT: " + SpeedDifference);
    }
    std::string joined;
    for (const std::string& part : verdict) {
        joined += joined.empty() ? part : "; " + part;
    }
    const std::string shortest =
        Winnable() ? fmt::format("{}: {}", Shortest.size(), SwipeNames(Shortest)) : "-";
    const std::string wonAfter = Winnable() ? fmt::format("{:.1f} s", ShortestSeconds) : "-";
    // Counts of a tree cut at the search's limits are the least there are: marked with a "+".
    const char* more = Cut > 0 ? "+" : "";
    return fmt::format("{:>5}  {:>7}  {:>4}  {:>4}  {:>5}  {:<44} {:>9}  {}", Level,
                       fmt::format("{}{}", Endings, more), fmt::format("{}{}", Won, more), Lost, Stuck,
                       shortest, wonAfter, joined.empty() ? "ok" : joined);
}

// The seconds are left out: the check sees the end of a level only at the end of a frame, which at
// three times speed holds three steps.
std::string LevelReport::DifferenceFrom(const LevelReport& other) const {
    std::vector<std::string> parts;
    const auto compare = [&](const char* what, int a, int b) {
        if (a != b) {
            parts.push_back(fmt::format("{} {} against {}", what, a, b));
        }
    };
    compare("endings", Endings, other.Endings);
    compare("won", Won, other.Won);
    compare("lost", Lost, other.Lost);
    compare("stuck", Stuck, other.Stuck);
    if (Shortest != other.Shortest) {
        parts.push_back(
            fmt::format("shortest win {} against {}", SwipeNames(Shortest), SwipeNames(other.Shortest)));
    }
    std::string joined;
    for (const std::string& part : parts) {
        joined += joined.empty() ? part : ", " + part;
    }
    return joined;
}

}  // namespace Lamplight
