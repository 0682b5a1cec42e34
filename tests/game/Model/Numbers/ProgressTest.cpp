/*
 * Describes a progress that moves a current number toward a target and completes on reaching it,
 * mostly by comparing the exact order of events. A change adds to the current number, and an
 * optional check then compares it with the target, which either completes the progress or starts
 * it over if looped. The numbers are shared objects, so a test can alter them from outside and
 * watch whether the progress reacts. State decides what a call may do: changes count only while
 * active, and Play or Reset leads back there. Later tests cover replaced targets, lifetime, the
 * two-number view and copying.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/EnumInfo.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/Model/Numbers/Progress.h"

namespace Game::Model::Numbers {
namespace {

using State = Progress::State;
using Events = std::vector<std::string>;

// Writes down, in order, every event of a progress and of its current number.
class EventLog {
  public:
    // The handlers hold this, so the log has to stay at the address where it was built.
    EventLog(Progress& progress, BigNumber& current) {
        current.UpdatedEvent.Subscribe([this] { _events.emplace_back("current"); });
        progress.UpdatedEvent.Subscribe([this] { _events.emplace_back("Updated"); });
        progress.CompletedEvent.Subscribe([this] { _events.emplace_back("Completed"); });
        progress.StateChangedEvent.Subscribe(
            [this](State state) { _events.push_back("State:" + std::string(Engine::EnumName(state))); });
    }

    // The events since the last call.
    Events Take() { return std::exchange(_events, {}); }

  private:
    // Filled in the order the events are raised, and emptied by each Take, so a test sees just the
    // steps since its last look.
    Events _events;
};

struct Fixture {
    explicit Fixture(double target, double current, bool looped)
        : Target(std::make_shared<BigNumber>(target)),
          Current(std::make_shared<BigNumber>(current)),
          Subject(Current, Target, looped),
          Log(Subject, *Current) {}

    // Members are built in this order: the progress needs both numbers, and the log subscribes to
    // the finished progress and to the current number.
    std::shared_ptr<BigNumber> Target;
    std::shared_ptr<BigNumber> Current;
    Progress Subject;
    EventLog Log;
};

TEST(Progress, ReachingTheTargetCompletesInAFixedEventOrder) {
    Fixture f(3, 2.5, false);
    // 2.5 + 1 = 3.5 passes the target. The first two events report the raw sum. The check then
    // cuts the number to 3, which raises current again, before the state changes and Completed
    // comes last.
    f.Subject.Change(1, true);
    EXPECT_EQ(f.Log.Take(),
              (Events{"current", "Updated", "current", "State:Completed", "Updated", "Completed"}));
    EXPECT_EQ(f.Subject.CurrentValue(), 3);
    EXPECT_TRUE(f.Subject.IsCompleted());

    f.Subject.Change(1, true);  // completed: nothing until Play or Reset
    EXPECT_EQ(f.Log.Take(), Events{});
    EXPECT_EQ(f.Subject.CurrentValue(), 3);
}

TEST(Progress, StayingBelowTheTargetUpdatesTwice) {
    Fixture f(3, 0, false);
    // The flag asks for the check against the target, and that check raises the second Updated.
    // Without it the change is reported once and nothing can complete.
    f.Subject.Change(1, true);
    EXPECT_EQ(f.Log.Take(), (Events{"current", "Updated", "Updated"}));
    f.Subject.Change(1, false);
    EXPECT_EQ(f.Log.Take(), (Events{"current", "Updated"}));
    EXPECT_EQ(f.Subject.CurrentValue(), 2);
    EXPECT_EQ(f.Subject.GetState(), State::Active);
}

TEST(Progress, LoopedProgressStartsAgainAtZeroAndStaysActive) {
    Fixture f(3, 2.5, true);
    f.Subject.Change(1, true);
    EXPECT_EQ(f.Log.Take(), (Events{"current", "Updated", "current", "Updated", "Completed"}));
    EXPECT_EQ(f.Subject.CurrentValue(), 0);
    EXPECT_EQ(f.Subject.GetState(), State::Active);

    // The remainder is not carried over: 100 against a target of 3 leaves 0, not 1, and does not
    // complete 33 times.
    f.Subject.Change(100, true);  // far past the target: one completion, the overshoot dropped
    EXPECT_EQ(f.Log.Take(), (Events{"current", "Updated", "current", "Updated", "Completed"}));
    EXPECT_EQ(f.Subject.CurrentValue(), 0);
}

TEST(Progress, ChangeIsScaledByTheCoefficient) {
    Fixture f(100, 0, false);
    // Each change is multiplied by DeltaK first: 2 * 3 = 6, then 1 * 3 more makes 9 through the
    // overload that takes a number.
    f.Subject.DeltaK()->SetValue(3);
    f.Subject.Change(2, true);
    EXPECT_EQ(f.Subject.CurrentValue(), 6);
    f.Subject.Change(BigNumber(1));
    EXPECT_EQ(f.Subject.CurrentValue(), 9);
}

TEST(Progress, ChangeOutsideTheActiveStateDoesNothing) {
    Fixture paused(3, 1, false);
    paused.Subject.Pause();
    Fixture completed(3, 3, false);
    // A change of zero leaves the value alone but still runs the check, and 3 against 3 completes.
    completed.Subject.Change(0, true);
    Progress unset;  // as read back from a save without a state

    for (Fixture* f : {&paused, &completed}) {
        // Throws away the events of the setup, so that what follows belongs to the change alone.
        f->Log.Take();
        const double before = f->Subject.CurrentValue();
        f->Subject.Change(1, true);
        EXPECT_EQ(f->Log.Take(), Events{});
        EXPECT_EQ(f->Subject.CurrentValue(), before);
    }
    unset.Change(1, true);
    EXPECT_EQ(unset.CurrentValue(), 0);
    EXPECT_EQ(unset.GetState(), State::None);
}

TEST(Progress, StateMachine) {
    Fixture f(3, 1, false);
    EXPECT_EQ(f.Subject.GetState(), State::Active);

    // Pause returns the progress itself, which allows calls to be chained.
    EXPECT_EQ(&f.Subject.Pause(), &f.Subject);
    EXPECT_TRUE(f.Subject.IsPaused());
    f.Subject.Pause();  // already paused: no event
    EXPECT_EQ(f.Log.Take(), Events{"State:Paused"});

    f.Subject.Play();
    EXPECT_EQ(f.Log.Take(), Events{"State:Active"});
    f.Subject.Play();  // already active
    EXPECT_EQ(f.Log.Take(), Events{});

    // 1 + 5 passes the target of 3, which gives a completed progress for the Pause below.
    f.Subject.Change(5, true);
    EXPECT_TRUE(f.Subject.IsCompleted());
    f.Subject.Pause();  // a completed progress cannot be paused
    EXPECT_TRUE(f.Subject.IsCompleted());
}

TEST(Progress, PlayingACompletedProgressCompletesItAgainOnTheNextCheck) {
    Fixture f(3, 3, false);
    f.Subject.Change(0, true);
    ASSERT_TRUE(f.Subject.IsCompleted());
    f.Log.Take();

    f.Subject.Play();
    EXPECT_EQ(f.Subject.GetState(), State::Active);
    EXPECT_EQ(f.Subject.CurrentValue(), 3);  // Play does not touch the value
    // Play left the value at the target, so even a zero change finds it reached. Current is raised
    // twice although it stays at 3: once for the change and once when the check sets it to the
    // target.
    f.Subject.Change(0, true);
    EXPECT_EQ(f.Log.Take(), (Events{"State:Active", "current", "Updated", "current", "State:Completed",
                                    "Updated", "Completed"}));
}

TEST(Progress, ResetForcesActiveAtZeroWithoutAStateEvent) {
    Fixture f(3, 2, false);
    f.Subject.Pause();
    f.Log.Take();
    EXPECT_EQ(&f.Subject.Reset(), &f.Subject);
    // The state goes from Paused to Active here, but listeners learn of it only through the number
    // and Updated.
    EXPECT_EQ(f.Log.Take(), (Events{"current", "Updated"}));
    EXPECT_EQ(f.Subject.GetState(), State::Active);
    EXPECT_EQ(f.Subject.CurrentValue(), 0);

    Fixture zero(0, 2, false);
    zero.Subject.Reset();  // a target of 0 is reached at once
    EXPECT_TRUE(zero.Subject.IsCompleted());
}

TEST(Progress, SetValueNeverCompletesButTheNextCheckDoes) {
    Fixture f(3, 0, false);
    // The flag means something else here than in Change: it decides whether Updated is raised, and
    // no check is run either way.
    f.Subject.SetValue(3, true);
    EXPECT_EQ(f.Log.Take(), (Events{"current", "Updated"}));
    EXPECT_EQ(f.Subject.GetState(), State::Active);
    f.Subject.SetValue(3, false);
    EXPECT_EQ(f.Log.Take(), Events{"current"});

    f.Subject.Change(0, true);
    EXPECT_TRUE(f.Subject.IsCompleted());

    f.Subject.SetValue(1, true);  // in any state
    EXPECT_EQ(f.Subject.CurrentValue(), 1);
}

TEST(Progress, LoweringASharedTargetCompletesWithoutACallOnTheProgress) {
    Fixture f(5, 2, false);
    // 4 is still above the current 2, so the check only reports an update. Lowering it to 2 makes
    // the two equal, which is enough to complete.
    f.Target->SetValue(4);
    EXPECT_EQ(f.Log.Take(), Events{"Updated"});
    f.Target->SetValue(2);
    EXPECT_TRUE(f.Subject.IsCompleted());
    EXPECT_EQ(f.Log.Take(), (Events{"current", "State:Completed", "Updated", "Completed"}));
}

TEST(Progress, ANewTargetIsCheckedOnceButNotFollowed) {
    Fixture f(5, 2, false);
    // Kept to show that SetTargetValue puts another object in place instead of writing to the
    // shared one.
    const std::shared_ptr<BigNumber> original = f.Subject.Target();
    f.Subject.SetTargetValue(4);
    EXPECT_NE(f.Subject.Target(), original);
    EXPECT_EQ(f.Log.Take(), Events{"Updated"});

    // The current value is 2, so a target of 1 would complete at once if the progress were
    // listening.
    f.Subject.Target()->SetValue(1);  // the new number does not check the progress
    EXPECT_EQ(f.Subject.GetState(), State::Active);

    // This subscribes to the target now held but runs no check. Otherwise the value would already
    // have been cut to 1, and the next line could not leave it at 1.5.
    f.Subject.UpdateEvent();  // until it is asked to
    f.Subject.Target()->SetValue(1.5);
    EXPECT_TRUE(f.Subject.IsCompleted());
    EXPECT_EQ(f.Subject.CurrentValue(), 1.5);

    // Completed progress has to be made active first. The value is still 1.5, above the new target
    // of 1.
    f.Subject.Play();
    f.Subject.SetTargetValue(1);  // below the present value: completes at once
    EXPECT_TRUE(f.Subject.IsCompleted());
}

TEST(Progress, ANumberThatIsNotANumberCompletes) {
    Fixture f(3, 0, false);
    // NaN is neither below nor above 3, yet it counts as having reached the target, so the
    // progress ends instead of staying stuck.
    f.Subject.Change(std::numeric_limits<double>::quiet_NaN(), true);
    EXPECT_TRUE(f.Subject.IsCompleted());
}

TEST(Progress, AProgressGoneBeforeItsTargetStopsListening) {
    auto target = std::make_shared<BigNumber>(5);
    {
        // The inner scope destroys the progress while the target lives on. UpdateEvent comes first
        // so that a renewed subscription is covered too.
        Progress progress(target, false);
        progress.UpdateEvent();
    }
    EXPECT_FALSE(target->UpdatedEvent.HasSubscribers());
    target->SetValue(0);  // would reach a destroyed progress if it still listened
}

TEST(Progress, TwoNumberViewRelaysUpdatesButNeverCompletes) {
    auto current = std::make_shared<BigNumber>(0);
    auto target = std::make_shared<BigNumber>(2);
    Progress view(current, target);
    int updates = 0;
    view.UpdatedEvent.Subscribe([&] { ++updates; });
    // 5 is past the target of 2, and the target then drops to 1, yet the state stays Active: this
    // form passes updates on without checking.
    current->SetValue(5);
    target->SetValue(1);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(view.GetState(), State::Active);
    EXPECT_FALSE(view.Looped());
    EXPECT_EQ(view.DeltaK()->Value(), 1);
    view.Change(1, false);
    EXPECT_EQ(view.CurrentValue(), 6);
}

TEST(Progress, ProgressValueIsCurrentOverTarget) {
    EXPECT_EQ(Fixture(2, 1, false).Subject.ProgressValue(), 0.5);
    // Zero over zero is answered with 0 rather than the NaN a plain division would give.
    EXPECT_EQ(Fixture(0, 0, false).Subject.ProgressValue(), 0);
    EXPECT_EQ(Fixture(4, 0, false).Subject.ProgressValue(), 0);
    EXPECT_EQ(Fixture(3, 1.5, true).Subject.ToString(), "1.5 / 3");
}

TEST(Progress, CopyFromSkipsNearlyEqualNumbersButAlwaysCopiesTheState) {
    Fixture f(3, 1, false);
    // Both numbers are 0.00005 away from the fixture's, inside the copy tolerance, while the loop
    // flag and the state differ.
    GameProgress source(Enums::GameParamType::Timer, std::make_shared<BigNumber>(1.00005),
                        std::make_shared<BigNumber>(3.00005), true);
    source.Pause();
    // One counter serves all three numbers, so zero proves that none of them was written.
    int numberUpdates = 0;
    f.Target->UpdatedEvent.Subscribe([&] { ++numberUpdates; });
    f.Current->UpdatedEvent.Subscribe([&] { ++numberUpdates; });
    f.Subject.DeltaK()->UpdatedEvent.Subscribe([&] { ++numberUpdates; });

    f.Subject.CopyFrom(source);
    EXPECT_EQ(numberUpdates, 0);
    EXPECT_EQ(f.Subject.CurrentValue(), 1);
    EXPECT_TRUE(f.Subject.Looped());
    EXPECT_TRUE(f.Subject.IsPaused());
    EXPECT_EQ(f.Log.Take(), Events{"State:Paused"});
}

TEST(Progress, CopyFromTakesDifferentNumbersIntoTheSharedObjects) {
    Fixture f(3, 1, false);
    GameProgress source(Enums::GameParamType::Timer, std::make_shared<BigNumber>(2),
                        std::make_shared<BigNumber>(8), false);
    source.DeltaK()->SetValue(2);
    f.Subject.CopyFrom(source);
    // Read through the fixture's own pointers, which shows that the values were written into the
    // existing objects. Anyone else sharing them sees the copy.
    EXPECT_EQ(f.Target->Value(), 8);
    EXPECT_EQ(f.Current->Value(), 2);
    EXPECT_EQ(f.Subject.DeltaK()->Value(), 2);
    EXPECT_EQ(f.Subject.GetState(), State::Active);
}

}  // namespace
}  // namespace Game::Model::Numbers
