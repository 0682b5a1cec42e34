/*
 * Checks the static Random helpers: plain draws, uniform picks from a collection and weighted
 * picks. Range tests repeat a draw many times and assert its bounds, since single results can't be
 * predicted. The weighted walk is tested apart from chance by passing a chosen draw to
 * GetItemIndexForDraw, while GetRandomItemIndex and GetRandomItem are tested through odds, or
 * through inputs that leave one possible answer. Empty, reversed and NaN inputs have fixed results
 * here, which callers can rely on.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "korvel/Tools/Random.h"

namespace Korvel::Tools {
namespace {

// Large enough that chance failures don't matter: if five values are equally likely, 20000 draws
// miss a given one with probability 0.8 to the power 20000.
constexpr int kDraws = 20000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The name lets a test tell which item came back, and the weight is fixed at construction.
class Item final : public IRandomizedByWeight {
  public:
    Item() = default;
    Item(std::string name, float weight) : Name(std::move(name)), _weight(weight) {}
    float RandomWeight() const override { return _weight; }
    std::string Name;

  private:
    float _weight = 0.0f;
};

TEST(Random, ValueStaysWithinZeroAndOne) {
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, FloatRangeStaysWithinItsEnds) {
    for (int i = 0; i < kDraws; ++i) {
        const float v = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
    }
    // Equal ends leave one possible value, so exact comparison of floats is sound here.
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, IntRangeExcludesItsUpperEndAndReachesEveryOtherValue) {
    std::set<std::int32_t> seen;
    for (int i = 0; i < kDraws; ++i) {
        const std::int32_t v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{-2, -1, 0, 1, 2}));
}

TEST(Random, EmptyOrReversedIntRangeGivesItsLowerEnd) {
    struct Case {
        std::int32_t Min;
        std::int32_t Max;
    };
    const Case cases[] = {{5, 5}, {5, 4}, {0, std::numeric_limits<std::int32_t>::min()}};
    for (const Case& c : cases) {
        EXPECT_EQ(Random::Range(c.Min, c.Max), c.Min) << c.Min << ".." << c.Max;
    }
    // The widest range does not overflow.
    const std::int32_t wide =
        Random::Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    // The width of this range, 4294967295, doesn't fit in a signed 32-bit integer. The lower end
    // needs no check, as the type can't go below it.
    EXPECT_LT(wide, std::numeric_limits<std::int32_t>::max());
}

TEST(Random, RandomValueOfNothingIsTheDefault) {
    EXPECT_EQ(Random::RandomValue(std::vector<int>{}), 0);
    EXPECT_EQ(Random::RandomValue(std::vector<std::string>{}), "");
    EXPECT_EQ(Random::RandomValue(std::vector<std::shared_ptr<Item>>{}), nullptr);
}

TEST(Random, RandomValueReachesEveryElement) {
    const std::list<std::string> names = {"a", "b", "c"};  // any collection, not only arrays
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        seen.insert(Random::RandomValue(names));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST(Random, WeightedWalkPicksTheFirstItemWhoseWeightReachesTheDraw) {
    struct Case {
        std::vector<float> Weights;
        float Draw;
        std::int32_t Expected;
    };
    // The expected indexes follow a running sum compared with the draw. For {2, 0, 2} the sums are
    // 2, 2 and 4, so a draw of 2.5 is first reached at index 2. A leading NaN makes each later sum
    // NaN, and comparisons with NaN are false, so nothing is picked.
    const Case cases[] = {
        {{1, 3}, 0.0f, 0},
        {{1, 3}, 1.0f, 0},
        {{1, 3}, 1.001f, 1},
        {{1, 3}, 4.0f, 1},
        {{0, 0, 0}, 0.0f, 0},
        {{0, 2}, 0.0f, 0},
        {{0, 2}, 0.5f, 1},
        {{2, 0, 2}, 2.5f, 2},
        // Nothing reaches the draw: one past the last index.
        {{1, 3}, 4.5f, 2},
        {{kNaN, 1}, 0.5f, 2},
        {{-1, -1}, -0.5f, 2},
    };
    for (const Case& c : cases) {
        std::vector<RandomizedByWeightWrapper> items;
        for (float weight : c.Weights) {
            items.emplace_back(weight);
        }
        EXPECT_EQ(Random::GetItemIndexForDraw(items, c.Draw), c.Expected) << "draw " << c.Draw;
    }
}

TEST(Random, AllZeroWeightsChooseTheFirstItem) {
    // The total is 0, so the draw can only be 0, and the first weight already reaches it.
    const std::array<float, 3> weights = {0, 0, 0};
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Random::GetRandomItemIndex(weights), 0);
    }
}

TEST(Random, WeightsSetTheOdds) {
    const std::array<float, 2> weights = {1, 3};
    int first = 0;
    for (int i = 0; i < kDraws; ++i) {
        const std::int32_t index = Random::GetRandomItemIndex(weights);
        ASSERT_TRUE(index == 0 || index == 1);
        first += index == 0 ? 1 : 0;
    }
    // One in four; the bound is more than ten standard deviations wide.
    EXPECT_NEAR(static_cast<double>(first) / kDraws, 0.25, 0.04);
}

TEST(Random, AWalkWithoutAPickGivesTheLastItemNotOnePastIt) {
    // The same weights gave index 2 in the walk above; here the result must be usable as an index,
    // so it stays at 1.
    const std::array<float, 2> broken = {kNaN, 1};
    EXPECT_EQ(Random::GetRandomItemIndex(broken), 1);
    std::vector<Item> items = {{"first", kNaN}, {"last", kNaN}};
    EXPECT_EQ(Random::GetRandomItem(items).Name, "last");
}

TEST(Random, NoItemsGiveNoIndexAndTheDefaultItem) {
    // An index has no default that could mean "none", hence -1, while an item falls back to its
    // type's default value.
    EXPECT_EQ(Random::GetRandomItemIndex(std::span<const float>{}), -1);
    EXPECT_EQ(Random::GetRandomItem(std::vector<std::shared_ptr<Item>>{}), nullptr);
}

TEST(Random, ItemsMayBeHeldByPointer) {
    const auto heavy = std::make_shared<Item>("heavy", 5.0f);
    const std::vector<std::shared_ptr<Item>> items = {std::make_shared<Item>("light", 1.0f), nullptr, heavy};
    // A null item weighs nothing: the draw passes over it.
    EXPECT_EQ(Random::GetItemIndexForDraw(items, 2.0f), 2);
    // The weights are 1, 0 and 5, so the sums are 1, 1 and 6: 0.5 stops at index 0, and 2.0 above
    // went on to index 2.
    EXPECT_EQ(Random::GetItemIndexForDraw(items, 0.5f), 0);
    EXPECT_EQ(Random::GetRandomItem(std::vector{heavy}), heavy);
}

}  // namespace
}  // namespace Korvel::Tools
