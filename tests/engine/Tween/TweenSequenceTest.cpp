/*
 * Checks sequences, which place tweens, pauses and callbacks on one timeline and play them as a
 * single tween. The fixture supplies the pieces: Step makes a tween that logs its start and end,
 * Note makes a callback that logs a name, and both write to Events, so most cases come down to
 * comparing that list with the expected order. A sequence is put together first and then driven by
 * one clock, which also moves the tweens inside it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tweens.h"
#include "tests/engine/TweenTestTarget.h"

namespace Engine::Testing {
namespace {

class TweenSequence : public TweenTest {
  protected:
    // A linear tween of its own float that notes when it starts and completes.
    Tween Step(const std::string& name, float duration) {
        // Each float has its own allocation because the tween keeps a raw pointer to it. Growing
        // the vector moves the unique_ptrs but leaves the floats where they are.
        auto& value = _values.emplace_back(std::make_unique<float>(0.0f));
        float* v = value.get();
        return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { Events.push_back(name + " start"); })
            .OnComplete([this, name] { Events.push_back(name + " end"); });
    }
    std::function<void()> Note(const std::string& name) {
        return [this, name] { Events.push_back(name); };
    }
    // The index counts calls to Step within a test. In a chain they run in the order written, so
    // the first Step is 0.
    float Value(std::size_t i) const { return *_values[i]; }

    // A, then "one" for a second, half a second of nothing, B, "two" for a second, C.
    Sequence Timeline() {
        // Lasts 2.5 s: A at 0, "one" from 0 to 1, B and the start of "two" at 1.5, C at 2.5.
        return Tweens::CreateSequence()
            .AppendCallback(Note("A"))
            .Append(Step("one", 1.0f))
            .AppendInterval(0.5f)
            .AppendCallback(Note("B"))
            .Append(Step("two", 1.0f))
            .AppendCallback(Note("C"));
    }

    std::vector<std::string> Events;

  private:
    std::vector<std::unique_ptr<float>> _values;
};

TEST_F(TweenSequence, PlaysItsTimelineInOrderWhateverTheFrameLength) {
    const std::vector<std::string> expected = {"A",         "one start", "one end", "B",
                                               "two start", "two end",   "C",       "done"};
    // The 10 s frame jumps over the whole 2.5 s timeline at once, and the 0.3 s one passes several
    // steps in some frames; either way no event may be lost, doubled or out of order.
    for (const float frame : {1.0f / 60.0f, 0.3f, 10.0f}) {
        SCOPED_TRACE(frame);
        // Events belongs to the fixture and would otherwise still hold the previous round's list.
        Events.clear();
        Timeline().OnComplete(Note("done"));
        RunNormal(3.0f, frame);
        EXPECT_EQ(Events, expected);
    }
}

TEST_F(TweenSequence, IntervalsHoldTheNextStepBack) {
    Timeline();
    // 1.4 s lies inside the pause from 1 to 1.5, so B must not have been called yet.
    Tweens::Update(1.4f);
    EXPECT_EQ(Events, (std::vector<std::string>{"A", "one start", "one end"}));
    EXPECT_EQ(Value(0), 1.0f);
    // At 1.6 s the pause is over, and the 0.1 s beyond it goes to "two" in the same update.
    Tweens::Update(0.2f);
    EXPECT_EQ(Events.back(), "two start");
    EXPECT_FLOAT_EQ(Value(1), 0.1f);
}

TEST_F(TweenSequence, JoinAndInsertPlaceTweensAlongsideOthers) {
    // Join starts its tween together with the one appended before it, at 0, while Insert and
    // InsertCallback take a time measured from the start of the sequence.
    Tweens::CreateSequence()
        .Append(Step("one", 1.0f))
        .Join(Step("joined", 0.5f))
        .Insert(0.25f, Step("inserted", 0.5f))
        .InsertCallback(0.6f, Note("callback"));
    Tweens::Update(0.5f);
    EXPECT_FLOAT_EQ(Value(0), 0.5f);
    EXPECT_EQ(Value(1), 1.0f);
    // Started at 0.25 and 0.5 s long, so at 0.5 it is halfway.
    EXPECT_FLOAT_EQ(Value(2), 0.5f);
    EXPECT_EQ(Events,
              (std::vector<std::string>{"one start", "joined start", "inserted start", "joined end"}));
    Tweens::Update(0.5f);
    // Sorted by time, not by the order of adding: the callback at 0.6 was added last, yet it comes
    // before the ends at 0.75 and 1.
    EXPECT_EQ(Events, (std::vector<std::string>{"one start", "joined start", "inserted start", "joined end",
                                                "callback", "inserted end", "one end"}));
}

TEST_F(TweenSequence, AnIntervalOnTheManualClockDelaysACallback) {
    int calls = 0;
    Tweens::CreateSequence()
        .AppendInterval(1.0f)
        .AppendCallback([&] { ++calls; })
        .SetUpdate(UpdateType::Manual);
    // 59 frames of 1/60 s make about 0.983 s, just short of the 1 s interval.
    for (int frame = 0; frame < 59; ++frame) {
        Tweens::ManualUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    }
    Tweens::ManualUpdate(0.0f, 1.0f);  // paused game: no progress
    Tweens::Update(1.0f);              // the library's own clock does not drive it
    EXPECT_EQ(calls, 0);
    Tweens::ManualUpdate(0.02f, 0.02f);
    // The frame before has already passed 1 s; this one shows that the callback is not called
    // again.
    Tweens::ManualUpdate(0.02f, 0.02f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenSequence, ItsTweensFollowTheSequenceNotTheirOwnClock) {
    const Tween step = Step("one", 1.0f);
    // The step was made for the default clock, but once appended it moves with the sequence, so
    // Tweens::Update must not touch it.
    Tweens::CreateSequence().AppendInterval(1.0f).Append(step).SetUpdate(UpdateType::Manual);
    Tweens::Update(1.0f);
    EXPECT_EQ(Value(0), 0.0f);
    // 1 s goes to the interval and the remaining 0.5 s to the step.
    Tweens::ManualUpdate(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(Value(0), 0.5f);
}

TEST_F(TweenSequence, KillingItStopsEverythingInsideOrCompletesItInOrder) {
    const Tween inner = Step("one", 1.0f);
    const Sequence stopped = Tweens::CreateSequence().Append(inner).AppendCallback(Note("never"));
    Tweens::Update(0.5f);
    stopped.Kill();
    // Killing the sequence also ends the tweens inside it, and their own handles show it at once.
    EXPECT_FALSE(inner.IsActive());
    Tweens::Update(1.0f);
    EXPECT_EQ(Events, (std::vector<std::string>{"one start"}));
    EXPECT_FLOAT_EQ(Value(0), 0.5f);

    Events.clear();
    const Sequence completed = Tweens::CreateSequence()
                                   .Append(Step("two", 1.0f))
                                   .AppendCallback(Note("B"))
                                   .Append(Step("three", 1.0f));
    completed.SetDelay(1.0f).OnComplete(Note("done"));
    // No update has run, and the 1 s delay is still ahead. Completion skips the wait and plays
    // each step in timeline order, with the sequence's own OnComplete last.
    completed.Kill(true);
    EXPECT_EQ(Events,
              (std::vector<std::string>{"two start", "two end", "B", "three start", "three end", "done"}));
    // Index 0 belongs to the step of the first sequence, so "two" and "three" are 1 and 2.
    EXPECT_EQ(Value(1), 1.0f);
    EXPECT_EQ(Value(2), 1.0f);
}

TEST_F(TweenSequence, AStepWhoseTargetDiesDropsOutAndTheRestPlays) {
    auto rect = std::make_unique<TweenTestTarget>();
    Tweens::CreateSequence()
        .Append(Tweens::ScaleTo(*rect, 2.0f, 1.0f))
        .AppendCallback(Note("after"))
        .OnComplete(Note("done"));
    Tweens::Update(0.5f);
    rect.reset();
    // Brings the clock to 1.5 s, past the 1 s that the dead step took up, so what follows it is
    // due. Losing one step must not end the whole sequence.
    Tweens::Update(1.0f);
    EXPECT_EQ(Events, (std::vector<std::string>{"after", "done"}));
}

TEST_F(TweenSequence, ACallbackMayKillItsOwnSequence) {
    // Declared before it is assigned so that the callback can capture it by reference; the
    // callback first runs in Update, when the handle is already set.
    Sequence sequence;
    sequence = Tweens::CreateSequence()
                   .AppendCallback([&] {
                       Events.push_back("first");
                       sequence.Kill();
                   })
                   .AppendCallback(Note("second"));
    Tweens::Update(0.1f);
    EXPECT_EQ(Events, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenSequence, ItCanOnlyBeBuiltBeforeItStarts) {
    const Sequence sequence = Tweens::CreateSequence().AppendInterval(1.0f);
    Tweens::Update(0.1f);
    // A programmer error: debug builds stop on it, release builds ignore the late callback.
    EXPECT_DEBUG_DEATH(sequence.AppendCallback(Note("late")), "built before it starts");
    // Runs past the end of the interval, so a late callback that had been accepted would show up
    // in Events.
    Tweens::Update(2.0f);
    EXPECT_TRUE(Events.empty());
}

}  // namespace
}  // namespace Engine::Testing
