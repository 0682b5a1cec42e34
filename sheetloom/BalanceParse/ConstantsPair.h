#pragma once

#include <string>

namespace Sheetloom::BalanceParse {

// One row of a key/value sheet: the name of a field and the text of its value.
struct ConstantsPair {
    std::string key;
    std::string value;

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("value", value);
    }
};

}  // namespace Sheetloom::BalanceParse
