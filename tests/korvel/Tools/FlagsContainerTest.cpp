#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "korvel/Tools/FlagsContainer.h"
#include "tests/korvel/TestEnums.h"

namespace Korvel::Tools {
namespace {

using KorvelTests::Flag;
using Change = std::pair<Flag, bool>;
using Changes = std::vector<Change>;

class FlagsContainerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _flags.ChangedEvent.Subscribe(
            [this](Flag flag, bool active) { _changes.emplace_back(flag, active); });
    }

    Changes Take() { return std::exchange(_changes, {}); }
    std::int32_t Bits() const { return static_cast<std::int32_t>(_flags.Value()); }

    FlagsContainer<Flag> _flags;
    Changes _changes;
};

TEST_F(FlagsContainerTest, SetAndClearRaiseOnlyOnAChange) {
    _flags.Set(Flag::A);
    _flags.Set(Flag::A);
    EXPECT_EQ(Take(), (Changes{{Flag::A, true}}));
    EXPECT_TRUE(_flags.Has(Flag::A));

    _flags.Clear(Flag::B);  // not set: nothing
    EXPECT_EQ(Take(), Changes{});
    _flags.Clear(Flag::A);
    _flags.Clear(Flag::A);
    EXPECT_EQ(Take(), (Changes{{Flag::A, false}}));
    EXPECT_EQ(Bits(), 0);
}

// The default has no bits and always reads as set: setting it is no change, while clearing it is
// told but changes no bit.
TEST_F(FlagsContainerTest, TheDefaultReadsAsSetSoOnlyClearingItIsTold) {
    _flags.Set(Flag::A);
    Take();
    _flags.Set(Flag::None);
    EXPECT_EQ(Take(), Changes{});
    _flags.Clear(Flag::None);
    EXPECT_EQ(Take(), (Changes{{Flag::None, false}}));
    EXPECT_EQ(Bits(), static_cast<std::int32_t>(Flag::A));
    EXPECT_TRUE(_flags.Has(Flag::None));
}

TEST_F(FlagsContainerTest, AFlagOfSeveralBitsIsSetOnlyWhenAllAre) {
    _flags.Set(Flag::A);
    Take();
    EXPECT_FALSE(_flags.Has(Flag::AB));
    EXPECT_TRUE(_flags.HasAny(Flag::AB));

    _flags.Set(Flag::AB, false);  // not all set, so not "set": nothing to clear
    EXPECT_EQ(Take(), Changes{});
    EXPECT_EQ(Bits(), 1);

    _flags.Set(Flag::AB, true);  // sets the missing bit
    EXPECT_EQ(Take(), (Changes{{Flag::AB, true}}));
    EXPECT_EQ(Bits(), 3);
    EXPECT_TRUE(_flags.Has(Flag::B));

    _flags.Clear(Flag::AB);
    EXPECT_EQ(Bits(), 0);
}

TEST_F(FlagsContainerTest, HasAndHasAnyOnRawBits) {
    _flags.Set(Flag::Top);
    _flags.Set(Flag::C);
    struct Case {
        std::int32_t Bits;
        bool Has;
        bool HasAny;
    };
    const Case cases[] = {
        {0, true, false},
        {4, true, true},
        {5, false, true},
        // Sharing only the sign bit reads as a negative number, so it is not "any".
        {static_cast<std::int32_t>(0x80000000u), true, false},
        {static_cast<std::int32_t>(0x80000001u), false, false},
        {static_cast<std::int32_t>(0x80000004u), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_flags.Has(c.Bits), c.Has) << c.Bits;
        EXPECT_EQ(_flags.HasAny(c.Bits), c.HasAny) << c.Bits;
    }
}

TEST_F(FlagsContainerTest, CopyFromChangesEachDeclaredFlagThatDiffers) {
    _flags.Set(Flag::A);
    _flags.Set(Flag::C);
    Take();

    _flags.CopyFrom(_flags.Value());  // its own value: nothing changes
    EXPECT_EQ(Take(), Changes{});

    // In ascending order of value; Top is the lowest.
    _flags.CopyFrom(static_cast<Flag>(static_cast<std::int32_t>(0x80000002u)));
    EXPECT_EQ(Take(), (Changes{{Flag::Top, true}, {Flag::A, false}, {Flag::B, true}, {Flag::C, false}}));
    EXPECT_EQ(Bits(), static_cast<std::int32_t>(0x80000002u));

    _flags.CopyFrom(Flag::None);
    EXPECT_EQ(Take(), (Changes{{Flag::Top, false}, {Flag::B, false}}));
    EXPECT_EQ(Bits(), 0);
}

TEST_F(FlagsContainerTest, CopyFromLeavesUndeclaredBitsAlone) {
    const auto undeclared = static_cast<Flag>(0x10);
    _flags.Set(undeclared);
    Take();
    _flags.CopyFrom(static_cast<Flag>(0x20 | 1));
    EXPECT_EQ(Take(), (Changes{{Flag::A, true}}));
    EXPECT_EQ(Bits(), 0x10 | 1);
}

TEST_F(FlagsContainerTest, ClearTurnsOffEverySetFlag) {
    _flags.Set(Flag::Top);
    _flags.Set(Flag::B);
    Take();
    _flags.Clear();
    EXPECT_EQ(Take(), (Changes{{Flag::Top, false}, {Flag::B, false}}));
    _flags.Clear();
    EXPECT_EQ(Take(), Changes{});  // never an event for None
}

}  // namespace
}  // namespace Korvel::Tools
