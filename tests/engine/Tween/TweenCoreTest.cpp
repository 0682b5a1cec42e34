/*
 * Drives the tween library by hand through Tweens::Update and Tweens::ManualUpdate and checks what
 * reaches the tweened value. Most cases start tweens on a Probe, hand over chosen deltas in
 * seconds, then compare the value, the write count or the recorded callback order with a result
 * worked out beforehand. Tweens lives in shared state reached through static calls, and a Tween is
 * a handle into it, which may outlast the tween it names. Later cases use TweenTestTarget for the
 * shortcuts, whose tweens are tied to the lifetime of the object they write to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Tween/AnimationCurve.h"
#include "engine/Tween/Tweens.h"
#include "tests/engine/TweenTestTarget.h"

namespace Engine::Testing {
namespace {

// A float the tests tween, with a count of writes.
struct Probe {
    // The getter and setter in To capture this, so a Probe has to stay at its address for as long
    // as a tween on it can still run.
    float Value = 0.0f;
    // Counting writes tells a tween that wrote the same value again from one that wrote nothing,
    // which Value alone can't show.
    int Writes = 0;

    Tween To(float end, float duration) {
        return Tweens::To([this] { return Value; },
                          [this](float v) {
                              Value = v;
                              ++Writes;
                          },
                          end, duration);
    }
};

using TweenCore = TweenTest;

TEST_F(TweenCore, MovesThroughItsEaseAndLandsExactlyOnTheEnd) {
    Probe linear;
    Probe standard;
    linear.To(10.0f, 1.0f).SetEase(Ease::Linear);
    standard.To(10.0f, 1.0f);  // default ease: OutQuad

    // Halfway through, Linear gives 0.5 and OutQuad gives 1 - (1 - 0.5)^2 = 0.75, hence 5 and 7.5
    // on the way to 10.
    Tweens::Update(0.5f);
    EXPECT_FLOAT_EQ(linear.Value, 5.0f);
    EXPECT_FLOAT_EQ(standard.Value, 7.5f);

    // The clock is now at 1.2 s of a 1 s tween. The comparison is exact because the overshoot must
    // be dropped and the end value itself written, with no rounding left from the interpolation.
    Tweens::Update(0.7f);
    EXPECT_EQ(linear.Value, 10.0f);
    EXPECT_EQ(standard.Value, 10.0f);
}

TEST_F(TweenCore, ACompletedTweenIsNotUpdatedAgain) {
    Probe probe;
    int completions = 0;
    const Tween tween = probe.To(1.0f, 0.5f).OnComplete([&] { ++completions; });
    Tweens::Update(0.6f);
    // Taken after completion, so the two further updates must leave it unchanged. A finished tween
    // that merely rewrote its end value would show up here.
    const int writes = probe.Writes;

    Tweens::Update(0.5f);
    Tweens::Update(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(probe.Writes, writes);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenCore, TheDelayPassesBeforeTheStartValueIsRead) {
    Probe probe;
    std::vector<std::string> events;
    // OnStart records the value it sees, which proves that the start is read when the delay runs
    // out and not when the tween is created.
    probe.To(10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { events.push_back("start " + std::to_string(static_cast<int>(probe.Value))); })
        .OnUpdate([&] { events.push_back("update"); })
        .OnComplete([&] { events.push_back("complete"); });

    Tweens::Update(0.4f);
    EXPECT_EQ(probe.Writes, 0);
    EXPECT_TRUE(events.empty());

    probe.Value = 6.0f;  // moved by someone else while the tween waits
    // 0.4 + 0.1 uses up the 0.5 s delay exactly. The tween starts in this update at time 0 and
    // writes 6 back, which is the first of the three expected updates.
    Tweens::Update(0.1f);
    Tweens::Update(0.5f);
    EXPECT_FLOAT_EQ(probe.Value, 8.0f);  // halfway from 6 to 10

    // This brings the running time to 1 s. The last step reports an update before the completion.
    Tweens::Update(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"start 6", "update", "update", "update", "complete"}));
}

TEST_F(TweenCore, ADelaySetAfterTheStartIsIgnored) {
    Probe probe;
    const Tween tween = probe.To(1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Update(0.25f);
    // The tween is already 0.25 s in. If the delay were accepted now, the next update would leave
    // the value at 0.25 and not bring it to 0.5.
    tween.SetDelay(5.0f);
    Tweens::Update(0.25f);
    EXPECT_FLOAT_EQ(probe.Value, 0.5f);
}

TEST_F(TweenCore, LoopsRestartOrGoBackAndForth) {
    Probe restart;
    Probe yoyo;
    Probe endless;
    restart.To(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    yoyo.To(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // A loop count of -1 repeats without end, so this tween has to be killed to stop.
    const Tween forever = endless.To(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);

    // 1.25 s is a quarter into the second loop: Restart counts up from 0 again to 0.25, while Yoyo
    // runs back from 1 to 0.75.
    Tweens::Update(1.25f);
    EXPECT_FLOAT_EQ(restart.Value, 0.25f);
    EXPECT_FLOAT_EQ(yoyo.Value, 0.75f);

    // At 2.25 s both two-loop tweens are past their 2 s and finished, so the endless one is the
    // one still counted as active.
    Tweens::Update(1.0f);
    EXPECT_EQ(restart.Value, 1.0f);
    EXPECT_EQ(yoyo.Value, 0.0f);  // an even number of yoyo loops ends where it began
    EXPECT_EQ(Tweens::ActiveCount(), 1);

    for (int i = 0; i < 100; ++i) {
        Tweens::Update(0.37f);
    }
    EXPECT_TRUE(forever.IsActive());
    // An endless tween has no last loop to run to, yet killing it with completion must still
    // return and leave the end value.
    forever.Kill(true);
    EXPECT_EQ(endless.Value, 1.0f);
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenCore, KillStopsWhereTheTweenIsOrCompletesIt) {
    Probe stopped;
    Probe completed;
    int stoppedCompletions = 0;
    int completedCompletions = 0;
    const Tween a = stopped.To(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++stoppedCompletions; });
    const Tween b =
        completed.To(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completedCompletions; });
    Tweens::Update(0.5f);

    // Kill without an argument freezes the value where it is and skips OnComplete; Kill(true)
    // writes the end value and calls OnComplete once.
    a.Kill();
    b.Kill(true);
    EXPECT_FLOAT_EQ(stopped.Value, 0.5f);
    EXPECT_EQ(completed.Value, 1.0f);
    EXPECT_EQ(stoppedCompletions, 0);
    EXPECT_EQ(completedCompletions, 1);

    b.Kill(true);  // a second kill of a finished tween does nothing
    Tweens::Update(1.0f);
    EXPECT_FLOAT_EQ(stopped.Value, 0.5f);
    EXPECT_EQ(completedCompletions, 1);
}

TEST_F(TweenCore, CompletingATweenThatHasNotStartedRunsItsWholeLife) {
    Probe probe;
    probe.Value = 3.0f;
    std::vector<std::string> events;
    const Tween tween =
        probe.To(9.0f, 1.0f).SetDelay(2.0f).OnStart([&] { events.push_back("start"); }).OnComplete([&] {
            events.push_back("complete");
        });
    // The tween is still inside its 2 s delay. Completing it skips the wait but not OnStart, so
    // code that pairs start with complete sees both, in that order.
    tween.Kill(true);
    EXPECT_EQ(probe.Value, 9.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenCore, CallbacksMayKillAndStartTweens) {
    Probe a;
    Probe b;
    Probe c;
    // tweenB and tweenC are not const because the callback below uses tweenB and assigns tweenC
    // while an update is running.
    Tween tweenB = b.To(1.0f, 1.0f);
    Tween tweenC;
    int aUpdates = 0;
    int aCompletions = 0;
    // The lambda captures tweenA by reference before tweenA is initialised. That works because the
    // callback first uses it in the second update, long after the assignment.
    const Tween tweenA = a.To(1.0f, 1.0f)
                             .OnUpdate([&] {
                                 ++aUpdates;
                                 // Runs in both updates. The second call goes to a tween that is
                                 // already dead and must do nothing.
                                 tweenB.Kill();
                                 if (aUpdates == 1) {
                                     // Starting a tween here adds to the library's set of tweens
                                     // while that set is being updated, so the update must cope
                                     // with it growing.
                                     tweenC = c.To(1.0f, 1.0f).SetEase(Ease::Linear);
                                 }
                                 if (aUpdates == 2) {
                                     tweenA.Kill(true);  // itself, from its own callback
                                 }
                             })
                             .OnComplete([&] { ++aCompletions; });

    Tweens::Update(0.25f);
    EXPECT_EQ(c.Writes, 0);  // started inside this update: first advanced by the next one
    EXPECT_FALSE(tweenB.IsActive());

    // a kills itself with completion at 0.5 s and so jumps to 1, with OnComplete called once and
    // not again when the update carries on. c gets its first 0.25 s here.
    Tweens::Update(0.25f);
    EXPECT_FALSE(tweenA.IsActive());
    EXPECT_EQ(a.Value, 1.0f);
    EXPECT_EQ(aCompletions, 1);
    EXPECT_FLOAT_EQ(c.Value, 0.25f);
    EXPECT_TRUE(tweenC.IsActive());
}

TEST_F(TweenCore, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    Probe first;
    Probe second;
    const Tween old = first.To(1.0f, 1.0f);
    old.Kill();
    // Started straight after the kill so that it can take over the freed slot. The old handle then
    // refers to the same place but must be told apart from the new one.
    const Tween fresh = second.To(1.0f, 1.0f).SetEase(Ease::Linear);

    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old == fresh);
    // None of these three calls may reach fresh. InExpo would give about 0.03 at half time, the
    // delay would hold the value at 0, and the kill would finish it, so the 0.5 checked below
    // rules out all of them.
    old.SetEase(Ease::InExpo);
    old.SetDelay(3.0f);
    old.Kill(true);
    EXPECT_TRUE(fresh.IsActive());

    Tweens::Update(0.5f);
    EXPECT_FLOAT_EQ(second.Value, 0.5f);
    EXPECT_EQ(first.Writes, 0);
    // A default-constructed handle names no tween and can still be asked safely.
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenCore, KillingATargetReachesAllOfItsTweensAndNoOthers) {
    TweenTestTarget rect;
    TweenTestTarget other;
    Probe progress;
    Tweens::ScaleTo(rect, 2.0f, 1.0f);
    Tweens::AnchoredMoveTo(rect, glm::vec2(100.0f, 0.0f), 1.0f);
    // A tween made from a getter and setter has no target of its own. SetTarget ties it to rect,
    // which makes it the third tween that Kill(rect) counts.
    progress.To(1.0f, 1.0f).SetTarget(rect);
    const Tween untouched = Tweens::ScaleTo(other, 2.0f, 1.0f);

    EXPECT_EQ(Tweens::Kill(rect), 3);
    // The first call took them all, so a second one finds nothing and returns 0.
    EXPECT_EQ(Tweens::Kill(rect), 0);
    EXPECT_TRUE(untouched.IsActive());
    Tweens::Update(0.5f);
    EXPECT_EQ(rect.Writes, 0);
    EXPECT_EQ(progress.Writes, 0);
}

TEST_F(TweenCore, KillingATargetWithCompletionLeavesTheTweensTheCompletionsStart) {
    TweenTestTarget rect;
    Tween followUp;
    // This completion starts another tween on the very target being killed. Kill must act on the
    // tweens present when it was called, or it would also finish the follow-up.
    Tweens::AnchoredMoveTo(rect, glm::vec2(50.0f, 0.0f), 1.0f).OnComplete([&] {
        followUp = Tweens::ScaleTo(rect, 3.0f, 1.0f);
    });
    Tweens::ScaleTo(rect, 2.0f, 1.0f).SetDelay(1.0f);

    // Two, not three: the follow-up is not counted. The scale of 2 below comes from the delayed
    // tween, since the follow-up towards 3 has not been updated yet.
    EXPECT_EQ(Tweens::Kill(rect, true), 2);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(50.0f, 0.0f));
    EXPECT_EQ(rect.LocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(followUp.IsActive());
}

TEST_F(TweenCore, AShortcutStaysTiedToItsOwnTarget) {
    TweenTestTarget rect;
    TweenTestTarget other;
    const Tween tween = Tweens::ScaleTo(rect, 2.0f, 1.0f);
    // Retargeting would let the tween outlive the object it writes to: debug builds stop on it,
    // release builds ignore it.
    EXPECT_DEBUG_DEATH(tween.SetTarget(other), "target is set once");
    // In a release build the SetTarget call above really runs in this process, so these two counts
    // show that it changed nothing. In a debug build the death happens in a child process and the
    // tween here is untouched.
    EXPECT_EQ(Tweens::Kill(other), 0);
    EXPECT_EQ(Tweens::Kill(rect), 1);
}

TEST_F(TweenCore, ATweenWhoseTargetIsDeletedStopsQuietly) {
    // Held by pointer so that the target can be destroyed in the middle of the test while the
    // tween handle stays in scope.
    auto rect = std::make_unique<TweenTestTarget>();
    int callbacks = 0;
    const Tween tween =
        Tweens::LocalMoveTo(*rect, glm::vec3(5.0f), 1.0f).OnUpdate([&] { ++callbacks; }).OnComplete([&] {
            ++callbacks;
        });
    Tweens::Update(0.25f);
    EXPECT_EQ(callbacks, 1);

    rect.reset();  // the sanitizer build catches any later write through the dead pointer
    // Asked before any further update: the handle has to notice the dead target by itself, without
    // waiting for the library to clear the tween away.
    EXPECT_FALSE(tween.IsActive());
    Tweens::Update(0.25f);
    // Completion would write the end value through the dead target, so Kill(true) must neither
    // write nor call OnComplete here.
    tween.Kill(true);
    Tweens::Update(1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenCore, ManualTweensFollowTheTimeScaleAndTheLibraryClockDoesNot) {
    Probe manual;
    Probe manualUnscaled;
    Probe normal;
    manual.To(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Manual);
    // The second argument makes the tween take the real frame time, the second parameter of
    // ManualUpdate, where manual takes the scaled delta, the first one.
    manualUnscaled.To(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Manual, true);
    normal.To(1.0f, 1.0f).SetEase(Ease::Linear);

    // Time scale 0: the frame loop hands a scaled delta of 0 and the real frame time.
    Tweens::ManualUpdate(0.0f, 0.25f);
    Tweens::Update(0.25f);
    // A delta of 0 causes no write at all, not even of the start value.
    EXPECT_EQ(manual.Writes, 0);
    EXPECT_FLOAT_EQ(manualUnscaled.Value, 0.25f);
    EXPECT_FLOAT_EQ(normal.Value, 0.25f);

    // Each clock moves only its own tweens.
    Tweens::Update(0.25f);
    EXPECT_EQ(manual.Writes, 0);
    EXPECT_FLOAT_EQ(manualUnscaled.Value, 0.25f);
    // manual gains the scaled 0.5 and manualUnscaled the real 0.25 on top of its earlier 0.25, so
    // both reach 0.5 by different routes.
    Tweens::ManualUpdate(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(manual.Value, 0.5f);
    EXPECT_FLOAT_EQ(manualUnscaled.Value, 0.5f);
    EXPECT_FLOAT_EQ(normal.Value, 0.5f);
}

TEST_F(TweenCore, APausedTweenHoldsUntilPlayed) {
    Probe probe;
    const Tween tween = probe.To(1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Update(0.25f);
    tween.Pause();
    // A paused tween still counts as active; IsPlaying is what tells the two states apart.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    Tweens::Update(0.5f);
    EXPECT_FLOAT_EQ(probe.Value, 0.25f);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    // The 0.5 s that passed during the pause is lost, not caught up: 0.25 + 0.5 = 0.75.
    Tweens::Update(0.5f);
    EXPECT_FLOAT_EQ(probe.Value, 0.75f);
}

TEST_F(TweenCore, ShortcutsDriveTheirTargetsProperties) {
    TweenTestTarget rect;
    rect.SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    Tweens::LocalMoveTo(rect, glm::vec3(2.0f, 4.0f, 6.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::AnchoredMoveTo(rect, glm::vec2(-10.0f, 20.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::ScaleTo(rect, glm::vec3(3.0f, 1.0f, 1.0f), 1.0f).SetEase(Ease::Linear);
    Tweens::FadeTo(rect, 0.0f, 1.0f).SetEase(Ease::Linear);

    // Four tweens run on one object at once, each writing its own property. The halfway values are
    // exact in binary, so plain equality works for the vectors.
    Tweens::Update(0.5f);
    EXPECT_EQ(rect.LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(-5.0f, 10.0f));
    EXPECT_EQ(rect.LocalScale(), glm::vec3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(rect.Color(), Color(0.2f, 0.4f, 0.6f, 0.5f));  // the fade keeps the colour
}

// Some widgets keep their colour as a plain vector.
class VectorTinted final : public Object {
  public:
    // Returns a glm::vec4 where TweenTestTarget deals in Color, so ColorTo has to convert to and
    // from whichever type the target uses.
    glm::vec4 Color() const { return Tint; }
    void SetColor(glm::vec4 value) { Tint = value; }
    glm::vec4 Tint{1.0f};
};

TEST_F(TweenCore, ColoursTweenWhicheverWayTheTargetKeepsThem) {
    TweenTestTarget image;
    VectorTinted label;
    Tweens::ColorTo(image, Color(0.0f, 0.0f, 0.0f, 0.5f), 1.0f).SetEase(Ease::Linear);
    Tweens::ColorTo(label, Color(0.0f, 0.5f, 1.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    // Both targets start at all ones, so halfway each channel is the mean of 1 and its end: 0.75
    // for an alpha going to 0.5, and 0.5 for one going to 0.
    Tweens::Update(0.5f);
    EXPECT_EQ(image.Color(), Color(0.5f, 0.5f, 0.5f, 0.75f));
    EXPECT_EQ(label.Tint, glm::vec4(0.5f, 0.75f, 1.0f, 0.5f));
}

float TurnAboutZ(const glm::quat& q) {
    // glm::roll returns the angle about z between -180 and 180 degrees, so 350 reads as -10 and a
    // turn past zero comes out negative.
    return glm::degrees(glm::roll(q));
}

TEST_F(TweenCore, RotationsTakeTheShortestWay) {
    TweenTestTarget rect;
    rect.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, 350.0f))));
    Tweens::LocalRotateTo(rect, glm::vec3(0.0f, 0.0f, 30.0f), 1.0f).SetEase(Ease::Linear);

    // The short way from 350 to 30 is 40 degrees forward, and a quarter of it is 10, which lands
    // on 360, that is 0. The long way would be at 270 by now.
    Tweens::Update(0.25f);
    EXPECT_NEAR(TurnAboutZ(rect.LocalRotation()), 0.0f, 1e-3f);  // through 0, not back through 180
    Tweens::Update(1.0f);
    EXPECT_NEAR(TurnAboutZ(rect.LocalRotation()), 30.0f, 1e-3f);
}

TEST_F(TweenCore, OvershootingEasesOvershootRotationsToo) {
    TweenTestTarget rect;
    rect.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, 90.0f))));
    // OutBack goes above 1 on its way, so the rotation must be carried on past its end. An
    // interpolation clamped to 1 would stop at 0 degrees.
    Tweens::LocalRotateTo(rect, glm::vec3(0.0f), 1.0f).SetEase(Ease::OutBack);
    Tweens::Update(0.5f);
    // OutBack at 0.5 is 1.0877: 8.77% of the 90 degrees past the end.
    EXPECT_NEAR(TurnAboutZ(rect.LocalRotation()), -7.89f, 0.01f);
}

TEST_F(TweenCore, ACurveEasesTheTween) {
    Probe probe;
    const auto curve = std::make_shared<const AnimationCurve>(
        std::vector<Keyframe>{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.5f, 1.0f, 0.0f, 0.0f},
                              Keyframe{1.0f, 0.5f, 0.0f, 0.0f}});
    probe.To(10.0f, 2.0f).SetEase(curve);
    // The curve is read at elapsed time over duration: 1 s of 2 s is curve time 0.5, where the key
    // holds 1, hence the full 10.
    Tweens::Update(1.0f);
    EXPECT_FLOAT_EQ(probe.Value, 10.0f);
    Tweens::Update(1.0f);
    EXPECT_FLOAT_EQ(probe.Value, 5.0f);  // the tween ends where the curve ends
}

TEST_F(TweenCore, ACurveEasesOnlyTheTweenItWasGivenTo) {
    // The curve rises to 1 at half time and falls back to 0.5: a tween still eased by it would sit
    // at its end value halfway.
    const auto curve = std::make_shared<const AnimationCurve>(
        std::vector<Keyframe>{Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{0.5f, 1.0f, 0.0f, 0.0f},
                              Keyframe{1.0f, 0.5f, 0.0f, 0.0f}});
    Probe curved;
    curved.To(10.0f, 1.0f).SetEase(curve);
    Tweens::Update(1.5f);
    // An assertion, because the rest of the test means something only once this tween has finished
    // and given up its place.
    ASSERT_FLOAT_EQ(curved.Value, 5.0f);

    // The next tweens take the finished tween's place in the pool.
    Probe standard;
    Probe eased;
    standard.To(10.0f, 1.0f);
    eased.To(10.0f, 1.0f).SetEase(curve).SetEase(Ease::Linear);
    Tweens::Update(0.5f);
    EXPECT_FLOAT_EQ(standard.Value, 7.5f);  // OutQuad, the default
    EXPECT_FLOAT_EQ(eased.Value, 5.0f);     // the ease set last wins
}

TEST_F(TweenCore, ABadDurationIsReportedAndTheTweenEndsAtOnce) {
    // Has to exist before the tweens are made: the errors are counted before any update, so they
    // are logged when the tween is created.
    LogCapture log;
    Probe probe;
    int completions = 0;
    probe.To(4.0f, -1.0f).OnComplete([&] { ++completions; });
    probe.To(4.0f, std::numeric_limits<float>::quiet_NaN()).OnComplete([&] { ++completions; });
    EXPECT_EQ(log.Count(LogLevel::Error, "duration"), 2);

    // One ordinary frame is enough for both. A rejected duration still gives a tween that writes
    // its end value and completes, so code waiting for OnComplete is not left hanging.
    Tweens::Update(1.0f / 60.0f);
    EXPECT_EQ(probe.Value, 4.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenCore, DeltasThatAreNotTimeMoveNothing) {
    Probe probe;
    probe.To(1.0f, 1.0f);
    Tweens::Update(-1.0f);
    Tweens::Update(std::numeric_limits<float>::quiet_NaN());
    // Taken as time, an infinite delta would finish the tween at once; like the negative and NaN
    // ones it has to be dropped before any write.
    Tweens::Update(std::numeric_limits<float>::infinity());
    EXPECT_EQ(probe.Writes, 0);
}

}  // namespace
}  // namespace Engine::Testing
