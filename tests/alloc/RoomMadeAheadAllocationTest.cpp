#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Analytics/PublisherAnalyticsSdk.h"
#include "engine/Analytics/ServiceLog.h"
#include "engine/Core/RecyclingAllocator.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "engine/Tween/Tweens.h"

namespace {

template <class F>
std::uint64_t AllocationsOf(F&& work) {
    const std::uint64_t before = Bench::AllocationCount();
    work();
    return Bench::AllocationCount() - before;
}

// Once room for them is made, tweens and sequences are created, run to their end and killed again
// and again without allocating: their slots, lists and timelines are reused.
TEST(RoomMadeAheadAllocationTest, TweensWithinTheRoomMadeForThemAllocateNothing) {
    constexpr int kTweens = 48;
    constexpr int kSequences = 8;
    constexpr int kSteps = 4;
    Engine::Tweens::KillAll();
    Engine::Tweens::Reserve(kTweens + kSequences * (kSteps + 1), kSequences, kSteps);
    std::vector<float> values(kTweens + kSequences * kSteps, 0.0f);
    int completed = 0;

    const auto play = [&] {
        for (int i = 0; i < kTweens; ++i) {
            float* value = &values[static_cast<std::size_t>(i)];
            Engine::Tweens::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.5f)
                .OnComplete([&completed] { ++completed; });
        }
        for (int s = 0; s < kSequences; ++s) {
            Engine::Sequence sequence = Engine::Tweens::CreateSequence();
            for (int step = 0; step < kSteps; ++step) {
                float* value = &values[static_cast<std::size_t>(kTweens + s * kSteps + step)];
                sequence.Append(Engine::Tweens::To([value] { return *value; },
                                                   [value](float v) { *value = v; }, 1.0f, 0.1f));
            }
        }
        for (int frame = 0; frame < 60; ++frame) {
            Engine::Tweens::Update(1.0f / 60.0f);
        }
    };

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        completed = 0;
        EXPECT_EQ(AllocationsOf(play), 0U);
        EXPECT_EQ(completed, kTweens) << "every tween ran to its end";
        EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
        EXPECT_FLOAT_EQ(values.back(), 1.0f) << "the sequences' last steps ran";
        std::fill(values.begin(), values.end(), 0.0f);
    }
}

// The service log's memory is made when it is first used: any number of calls after it, kept or
// written over, allocate nothing, and the latest are what it shows.
TEST(RoomMadeAheadAllocationTest, ServiceCallsAllocateNothingOnceTheLogIsInUse) {
    Engine::ServiceLog::Clear();
    const auto calls = [] {
        for (std::int32_t level = 1; level <= 3 * static_cast<std::int32_t>(Engine::ServiceLog::KEPT_CALLS);
             ++level) {
            Engine::PublisherAnalyticsSdk::LevelStart(level, 0);
            Engine::PublisherAnalyticsSdk::LevelComplete(level, 0);
        }
    };
    EXPECT_EQ(AllocationsOf(calls), 0U);
    const std::vector<Engine::ServiceCall> kept = Engine::ServiceLog::Calls();
    ASSERT_EQ(kept.size(), Engine::ServiceLog::KEPT_CALLS);
    EXPECT_EQ(kept.back().Call, "LevelComplete");
    EXPECT_EQ(
        kept.back().Values.at(0).second,
        Engine::ServiceValue(std::int64_t{3 * static_cast<std::int64_t>(Engine::ServiceLog::KEPT_CALLS)}));
    Engine::ServiceLog::Clear();
}

// Objects made through a recycling allocator give their memory back without allocating, however
// many die at once and in whatever order: the room to take them back was made with them.
TEST(RoomMadeAheadAllocationTest, RecycledObjectsDieWithoutAllocating) {
    struct Unit {
        double Position[4] = {};
    };
    auto blocks = std::make_shared<Engine::RecycledBlocks>();
    for (const std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{100}}) {
        SCOPED_TRACE(count);
        std::vector<std::shared_ptr<Unit>> units;
        units.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            units.push_back(std::allocate_shared<Unit>(Engine::RecyclingAllocator<Unit>(blocks)));
        }
        EXPECT_EQ(AllocationsOf([&] {
                      for (std::size_t i = 0; i < count; i += 2) {
                          units[i].reset();
                      }
                      units.clear();
                  }),
                  0U);
    }
}

// A text stored again a little longer than before (a save after the play time gained a digit)
// takes no new memory.
TEST(RoomMadeAheadAllocationTest, ATextStoredAgainSlightlyLongerAllocatesNothing) {
    Engine::MemoryKeyValueStore store;
    const std::string first(600, 'a');
    store.SetString("snapshot", first);
    ASSERT_TRUE(store.Save());
    for (const std::size_t longer : {std::size_t{1}, std::size_t{12}, std::size_t{200}}) {
        SCOPED_TRACE(longer);
        const std::string text(first.size() + longer, 'b');
        EXPECT_EQ(AllocationsOf([&] { store.SetString("snapshot", text); }), 0U);
        EXPECT_EQ(store.GetString("snapshot"), text);
        ASSERT_TRUE(store.Save());
    }
}

}  // namespace
