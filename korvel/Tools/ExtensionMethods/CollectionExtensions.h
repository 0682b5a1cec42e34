#pragma once

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/Core/Log.h"

namespace Korvel::Tools::ExtensionMethods {

// A new list with the same items.
template <class T>
std::vector<T> Copy(const std::vector<T>& list) {
    return list;
}

// A new list of the `length` items that start at `sourceIndex`. A span that runs outside the source
// is logged and cut to the items that exist.
template <class T>
std::vector<T> Copy(const std::vector<T>& sourceArray, int sourceIndex, int length) {
    const auto size = static_cast<long long>(sourceArray.size());
    const long long first = sourceIndex;
    const long long last = first + std::max(length, 0);
    const long long begin = std::clamp(first, 0LL, size);
    const long long end = std::clamp(last, begin, size);
    if (first < 0 || length < 0 || last > size) {
        Engine::Log::Error("Can't copy {} items from index {} of a list of {}; copied the {} that exist",
                           length, sourceIndex, size, end - begin);
    }
    return std::vector<T>(sourceArray.begin() + begin, sourceArray.begin() + end);
}

// The first item, or the default value when there is none.
template <class C>
typename C::value_type FirstValue(const C& list) {
    return list.empty() ? typename C::value_type{} : *list.begin();
}

// The last item, or the default value when there is none.
template <class C>
typename C::value_type LastValue(const C& list) {
    return list.empty() ? typename C::value_type{} : *std::prev(list.end());
}

// A new list in reverse order.
template <class T>
std::vector<T> Inverted(const std::vector<T>& list) {
    return std::vector<T>(list.rbegin(), list.rend());
}

// Removes and returns the first item; the default value when there is none.
template <class T>
T PopFirst(std::vector<T>& list) {
    if (list.empty()) {
        return T{};
    }
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
}

}  // namespace Korvel::Tools::ExtensionMethods
