#pragma once

#include <string>

#include "korvel/Localization/Language.h"
#include "korvel/Tools/TimeInfo.h"

namespace Korvel::Tools {

// Writes durations as short texts such as "2d 3h", each component a number directly followed by the
// localised unit letter ("dd", "hh", "mm", "ss"), components separated by a blank.
class TimeAndValuesDrawer {
  public:
    static TimeInfo GetTimeInfo(float timeInSeconds) { return TimeInfo(timeInSeconds); }

    // At most `maxValuesCount` components (0 or less: no limit), from the largest non-zero one down.
    // With `printZeros` the zero components below the largest shown one are written too ("1h 0m 0s");
    // without it they are left out ("1h"). A duration of nothing is "0s".
    static std::string GetTimeStr(float timeInSeconds, int maxValuesCount, bool printZeros);
    static std::string GetTimeStr(const TimeInfo& time, int maxValuesCount, bool printZeros);

    // Back to the built-in unit letters, not localised for any language yet (tests).
    static void Reset();

  private:
    // Localises the unit letters once per language.
    static void UpdateTokens();

    static inline Localization::Language _lastLang = Localization::Language::None;
    static inline std::string _localizedDD = "d";
    static inline std::string _localizedHH = "h";
    static inline std::string _localizedMM = "m";
    static inline std::string _localizedSS = "s";
};

}  // namespace Korvel::Tools
