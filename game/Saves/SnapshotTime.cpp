#include "game/Saves/SnapshotTime.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <limits>

namespace Game::Saves {

namespace {

// Reads exactly `digits` decimal digits at `at`; nothing if any of them is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        // Signs and blanks are refused too, so "+7" is no number here.
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be within 1 to 12, because it indexes the table. February has 29 days
    // in 2000 and 2024, but 28 in 1900.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

}  // namespace

std::string SnapshotTime::Format(TimePoint time) {
    std::string text;
    FormatInto(time, text);
    return text;
}

void SnapshotTime::FormatInto(TimePoint time, std::string& out) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    out.clear();
    fmt::format_to(std::back_inserter(out), "{:02}/{:02}/{:04} {:02}:{:02}:{:02}", local.tm_mon + 1,
                   local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<SnapshotTime::TimePoint> SnapshotTime::Parse(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != kTextLength || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto month = Digits(text, 0, 2);
    const auto day = Digits(text, 3, 2);
    const auto year = Digits(text, 6, 4);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    if (!month || !day || !year || !hour || !minute || !second) {
        return std::nullopt;
    }
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    local.tm_isdst = -1;  // whatever daylight saving the date had
    const std::time_t seconds = std::mktime(&local);
    // The clock counts nanoseconds in 64 bits: it holds September 1677 to April 2262 and no more.
    using std::chrono::duration_cast;
    constexpr auto kEarliest =
        duration_cast<std::chrono::seconds>(TimePoint::min().time_since_epoch()).count();
    constexpr auto kLatest = duration_cast<std::chrono::seconds>(TimePoint::max().time_since_epoch()).count();
    // Where time_t is narrower than the clock (32-bit builds), every time it holds fits.
    const auto wide = static_cast<std::int64_t>(seconds);
    if (seconds == static_cast<std::time_t>(-1) || wide <= kEarliest || wide >= kLatest) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(seconds);
}

int SnapshotTime::WholeDaysBetween(TimePoint from, TimePoint to) {
    // In whole seconds before the difference is taken: the clock's nanoseconds of two moments more
    // than 292 years apart overflow when one is subtracted from the other.
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    const auto elapsed = duration_cast<seconds>(to.time_since_epoch()).count() -
                         duration_cast<seconds>(from.time_since_epoch()).count();
    constexpr auto kSecondsPerDay = duration_cast<seconds>(std::chrono::days(1)).count();
    const auto days = elapsed / kSecondsPerDay;
    if (days > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (days < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(days);
}

}  // namespace Game::Saves
