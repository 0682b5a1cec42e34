#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <span>

#include "korvel/Tools/IRandomizedByWeight.h"
#include "korvel/Tools/RandomizedByWeightWrapper.h"

namespace Korvel::Tools {

// An item that can be picked by weight: a weighted object itself, or a pointer to one.
template <class T>
concept RandomizedByWeight = std::derived_from<T, IRandomizedByWeight> || requires(const T& item) {
    { *item } -> std::convertible_to<const IRandomizedByWeight&>;
};

// The framework's one source of random numbers. The generator is seeded from the clock and the
// platform's entropy the first time it is used; nothing can fix its seed.
class Random {
  public:
    // A float in [0, 1]; the top draws round to exactly 1.
    static float value();
    // min + (max - min) * value().
    static float Range(float min, float max);
    // A uniform integer in [min, max); min when the range is empty (max <= min).
    static std::int32_t Range(std::int32_t min, std::int32_t max);

    // A uniformly chosen element; the default value, without drawing, when there is none.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> RandomValue(const R& items) {
        const std::size_t count = CountOf(items);
        if (count == 0) {
            return {};
        }
        return *std::ranges::next(std::ranges::begin(items), DrawIndex(count));
    }

    // The index of an item chosen with a chance proportional to its weight; -1 for no items.
    // Where float rounding or weights that are negative or not numbers leave the walk without a
    // pick, the last item is chosen, so the index is always a valid one.
    template <std::ranges::forward_range R>
    requires RandomizedByWeight<std::ranges::range_value_t<R>>
    static std::int32_t GetRandomItemIndex(const R& items) {
        float total = 0.0f;
        std::int32_t count = 0;
        for (const auto& item : items) {
            total += WeightOf(item);
            ++count;
        }
        if (count == 0) {
            return -1;
        }
        const std::int32_t index = GetItemIndexForDraw(items, Range(0.0f, total));
        return index < count ? index : count - 1;
    }

    static std::int32_t GetRandomItemIndex(std::span<const float> weights);

    // The item at GetRandomItemIndex; the default value for no items.
    template <std::ranges::forward_range R>
    requires RandomizedByWeight<std::ranges::range_value_t<R>>
    static std::ranges::range_value_t<R> GetRandomItem(const R& items) {
        const std::int32_t index = GetRandomItemIndex(items);
        if (index < 0) {
            return {};
        }
        return *std::ranges::next(std::ranges::begin(items), index);
    }

    // The weighted walk for a given draw r in [0, total]: the first item whose weight reaches
    // r minus the weights before it. Without such an item the result is the item count, one past
    // the last index.
    template <std::ranges::forward_range R>
    requires RandomizedByWeight<std::ranges::range_value_t<R>>
    static std::int32_t GetItemIndexForDraw(const R& items, float r) {
        float sum = 0.0f;
        std::int32_t index = 0;
        for (const auto& item : items) {
            const float weight = WeightOf(item);
            if (weight >= r - sum) {
                return index;
            }
            sum += weight;
            ++index;
        }
        return index;
    }

  private:
    // The number of items, counted by walking them when the range does not know its size.
    template <std::ranges::forward_range R>
    static std::size_t CountOf(const R& items) {
        if constexpr (std::ranges::sized_range<const R>) {
            return static_cast<std::size_t>(std::ranges::size(items));
        } else {
            std::size_t count = 0;
            for (auto it = std::ranges::begin(items); it != std::ranges::end(items); ++it) {
                ++count;
            }
            return count;
        }
    }

    template <class T>
    static float WeightOf(const T& item) {
        if constexpr (std::derived_from<T, IRandomizedByWeight>) {
            return item.RandomWeight();
        } else {
            return item ? item->RandomWeight() : 0.0f;
        }
    }

    static std::size_t DrawIndex(std::size_t count);
};

}  // namespace Korvel::Tools
