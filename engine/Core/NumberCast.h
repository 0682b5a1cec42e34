#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

// Converts to a 32-bit integer, truncating towards zero. A plain cast of a value outside the
// range, or of one that is not a number, is undefined; here such values give the nearest end of
// the range, and a value that is not a number gives 0.
constexpr std::int32_t SaturatingToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace Engine
