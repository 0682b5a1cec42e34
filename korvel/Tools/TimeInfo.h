#pragma once

#include <cstdint>

namespace Korvel::Tools {

// A duration split into whole days, hours, minutes and seconds.
class TimeInfo {
  public:
    TimeInfo() = default;
    // `seconds` rounded up to a whole second (0.2 counts as 1). A negative duration or one that is not
    // a number counts as 0, and one beyond the 32-bit range of seconds (about 68 years) as its end.
    explicit TimeInfo(float seconds);

    std::int32_t Days() const { return _days; }
    std::int32_t Hours() const { return _hours; }
    std::int32_t Minutes() const { return _minutes; }
    void SetMinutes(std::int32_t minutes) { _minutes = minutes; }
    std::int32_t Seconds() const { return _seconds; }
    void SetSeconds(std::int32_t seconds) { _seconds = seconds; }

  private:
    std::int32_t _days = 0;
    std::int32_t _hours = 0;    // 0..23
    std::int32_t _minutes = 0;  // 0..59
    std::int32_t _seconds = 0;  // 0..59
};

}  // namespace Korvel::Tools
