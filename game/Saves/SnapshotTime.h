#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Game::Saves {

// Moments in the save, written as local date and time in the one fixed form the stored snapshots
// use whatever the player's language: "MM/dd/yyyy HH:mm:ss" (two-digit month and day, four-digit
// year, 24-hour clock), e.g. "03/07/2024 18:05:09".
class SnapshotTime {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    SnapshotTime() = delete;

    static std::string Format(TimePoint time);
    // Writes the text into `out` in place of what it held, in the room it already has.
    static void FormatInto(TimePoint time, std::string& out);
    // The length of every text Format writes.
    static constexpr std::size_t kTextLength = 19;
    // The moment a text in that form names, in local time; nothing for any other text (a wrong
    // form, a day that does not exist, trailing characters, a moment the clock cannot hold: before
    // September 1677 or after April 2262).
    static std::optional<TimePoint> Parse(std::string_view text);
    // Whole days from `from` to `to`, truncated; negative when `to` is earlier.
    static int WholeDaysBetween(TimePoint from, TimePoint to);
};

}  // namespace Game::Saves
