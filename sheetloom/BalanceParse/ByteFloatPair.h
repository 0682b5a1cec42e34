#pragma once

#include <cstdint>

namespace Sheetloom::BalanceParse {

// One row of a numeric series sheet: its step (0 to 255) and its number.
struct ByteFloatPair {
    std::uint8_t key = 0;
    float value = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("value", value);
    }
};

}  // namespace Sheetloom::BalanceParse
