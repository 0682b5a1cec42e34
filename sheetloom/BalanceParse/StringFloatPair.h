#pragma once

#include <string>

namespace Sheetloom::BalanceParse {

// A name and a number.
struct StringFloatPair {
    std::string key;
    float value = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("value", value);
    }
};

}  // namespace Sheetloom::BalanceParse
