#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/Core/EnumInfo.h"

namespace Korvel::Tools {

class EnumTools {
  public:
    // Every declared value of T, in ascending order of value; with excludeDefault, without the
    // values equal to 0.
    template <Engine::ReflectedEnum T>
    static std::vector<T> GetValues(bool excludeDefault) {
        std::vector<T> values;
        values.reserve(Engine::EnumInfo<T>::Entries.size());
        for (const auto& entry : Engine::EnumInfo<T>::Entries) {
            if (!excludeDefault || ToNumber(entry.Value) != 0) {
                values.push_back(entry.Value);
            }
        }
        std::stable_sort(values.begin(), values.end(), [](T a, T b) { return ToNumber(a) < ToNumber(b); });
        return values;
    }

  private:
    template <class T>
    static std::underlying_type_t<T> ToNumber(T value) {
        return static_cast<std::underlying_type_t<T>>(value);
    }
};

}  // namespace Korvel::Tools
