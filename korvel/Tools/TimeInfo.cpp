/*
 * Splits a duration in seconds into days, hours, minutes and seconds.
 */
#include "korvel/Tools/TimeInfo.h"

#include <cmath>
#include <limits>

namespace Korvel::Tools {

namespace {

std::int32_t WholeSeconds(float seconds) {
    const double rounded = std::ceil(static_cast<double>(seconds));
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(rounded > 0.0)) {
        return 0;
    }
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    return rounded >= kLargest ? std::numeric_limits<std::int32_t>::max()
                               : static_cast<std::int32_t>(rounded);
}

}  // namespace

TimeInfo::TimeInfo(float seconds) {
    // For example, 93784 seconds become 1 day, 26 - 24 = 2 hours, 1563 - 1560 = 3 minutes and 4
    // seconds.
    const std::int32_t t = WholeSeconds(seconds);
    _days = t / 86400;
    _hours = t / 3600 - _days * 24;
    _minutes = t / 60 - (t / 3600) * 60;
    _seconds = t % 60;
}

}  // namespace Korvel::Tools
