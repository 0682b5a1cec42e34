#pragma once

#include <utility>

namespace Korvel::Tools {

// A key and its value, both given when the pair is made.
template <class TKey, class TValue>
class KeyValuePair {
  public:
    KeyValuePair(TKey key, TValue value) : Key(std::move(key)), Value(std::move(value)) {}

    TKey Key;
    TValue Value;
};

}  // namespace Korvel::Tools
