/*
 * Checks the life of a UI element as it is shown, hidden, forced or interrupted, and the small
 * helpers that move, size and tween its rectangle. Element logs its state hooks and Note logs a
 * request's callback, both with the object's active flag, so one list shows their order and
 * whether the object was on at that moment. Show and hide animations advance with StepFor, while
 * tweens started by the Animate methods need Tweens::ManualUpdate. Most tests therefore start a
 * request, advance the right clock and compare the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Tween/Tweens.h"
#include "korvel/UI/Animations/RotationGuiAnim.h"
#include "korvel/UI/Animations/ScaleGuiAnim.h"
#include "korvel/UI/BaseUIBehaviour.h"
#include "tests/korvel/UiFixture.h"

namespace UiTests {
namespace {

using Korvel::UI::BaseUIBehaviour;
using Korvel::UI::Animations::GuiAnimType;
using Korvel::UI::Animations::ScaleGuiAnim;

// An element that writes its hooks to a log, with the active flag of its object at that moment.
class Element final : public BaseUIBehaviour {
  public:
    std::string_view TypeName() const override { return "Element"; }
    using BaseUIBehaviour::ForceAnim;
    // Must be set before any hook runs, as Write dereferences it; MakeElement does so right after
    // adding the component.
    std::vector<std::string>* Log = nullptr;
    // The sign records the object's own flag at the time of the hook: "Closed-" means that it was
    // already switched off when OnClosed ran.
    void Write(const std::string& what) { Log->push_back(what + (GetGameObject().ActiveSelf() ? "+" : "-")); }

  protected:
    void OnAnimStarted() override { Write("Started"); }
    void OnOpened() override { Write("Opened"); }
    void OnClosed() override { Write("Closed"); }
};

class BaseUIBehaviourTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        _root = MakeUiRoot();
        _object = MakeRect("Element", &_root->GetTransform(), {10, 20}, {100, 50});
    }
    Element* MakeElement() {
        auto* element = _object->AddComponent<Element>();
        element->Log = &_log;
        return element;
    }
    // The flag is read when the callback runs, not when it is made, so the sign tells whether the
    // switch came before or after the callback.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { _log.push_back(what + (_object->ActiveSelf() ? "+" : "-")); };
    }
    // Adds the animation to the element's own object unless another is given, with the same
    // duration for showing and hiding.
    ScaleGuiAnim* AddPop(float seconds, Engine::GameObject* on = nullptr) {
        auto* anim = (on != nullptr ? on : _object)->AddComponent<ScaleGuiAnim>();
        anim->DurationShow = seconds;
        anim->DurationHide = seconds;
        return anim;
    }

    Engine::GameObject* _root = nullptr;
    Engine::GameObject* _object = nullptr;
    std::vector<std::string> _log;
};

using Log = std::vector<std::string>;

TEST_F(BaseUIBehaviourTest, ANewElementShowsAndHidesInFullAndIsNotAnimating) {
    Element* element = MakeElement();
    EXPECT_FALSE(element->IsPlayingAnim());
    element->PlayShow(Note("shown"));
    element->PlayHide(Note("hidden"));
    EXPECT_EQ(_log, (Log{"shown+", "Opened+", "hidden-", "Closed-"}))
        << "without animations: switched on or off, the callback, then the state";
}

TEST_F(BaseUIBehaviourTest, ShowingAShownElementOnlyCallsBack) {
    Element* element = MakeElement();
    element->PlayShow();
    _log.clear();
    element->PlayShow(Note("again"));
    EXPECT_EQ(_log, (Log{"again+"}));
}

TEST_F(BaseUIBehaviourTest, WithoutAnimationsTheDelayIsIgnored) {
    Element* element = MakeElement();
    element->PlayHide(Note("hidden"), 2.0f);
    // Checked without stepping any clock, so the two seconds can't have passed.
    EXPECT_EQ(_log, (Log{"hidden-", "Closed-"}));
}

TEST_F(BaseUIBehaviourTest, ForcingCallsBackFirstThenSwitchesThenReports) {
    Element* element = MakeElement();
    AddPop(0.3f);
    element->ForceAnim(GuiAnimType::Close, Note("forced"));
    // The plus sign shows the object still on during the callback, whereas PlayHide without
    // animations switches it off first and logs "hidden-".
    EXPECT_EQ(_log, (Log{"forced+", "Closed-"}));
    EXPECT_FALSE(element->IsPlayingAnim());
}

TEST_F(BaseUIBehaviourTest, ForcingDuringAnAnimationIsNotUndoneWhenTheAnimationWouldHaveEnded) {
    Element* element = MakeElement();
    auto* spin = _object->AddComponent<Korvel::UI::Animations::RotationGuiAnim>();
    spin->DurationShow = 0.2f;
    element->PlayShow(Note("shown"));
    element->ForceAnim(GuiAnimType::Close);
    // Runs well past the spin's 0.2 seconds, so a late ending would have time to call "shown" or
    // switch the object's state.
    StepFor(0.5f);
    EXPECT_EQ(_log, (Log{"Started+", "Closed-"})) << "the spin that was cut short never reports";
}

TEST_F(BaseUIBehaviourTest, TheFirstAnimationOfTheListDecidesWhenTheElementIsShown) {
    Element* element = MakeElement();
    AddPop(0.1f);
    ScaleGuiAnim* slow = AddPop(0.5f, MakeRect("Inner", &_object->GetTransform()));
    element->PlayShow(Note("shown"));
    EXPECT_TRUE(element->IsPlayingAnim());
    EXPECT_EQ(_log, (Log{"Started+"}));

    // At 0.15 seconds the 0.1-second animation has ended and the 0.5-second one on the child has
    // not, so the callback can't have waited for both.
    StepFor(0.15f);
    EXPECT_EQ(_log, (Log{"Started+", "shown+", "Opened+"}));
    EXPECT_FALSE(element->IsPlayingAnim());
    EXPECT_LT(RectOf(*slow).LocalScale().x, 1.0f) << "the second animation still runs";
}

TEST_F(BaseUIBehaviourTest, AHiddenElementIsSwitchedOffWhenItsAnimationEnds) {
    Element* element = MakeElement();
    AddPop(0.2f);
    element->PlayShow();
    StepFor(0.3f);
    // Leaves only the hide in the log; the show before it wrote entries of its own.
    _log.clear();

    element->PlayHide(Note("hidden"));
    StepFor(0.1f);
    EXPECT_TRUE(_object->ActiveSelf()) << "still animating";
    StepFor(0.2f);
    EXPECT_EQ(_log, (Log{"Started+", "hidden-", "Closed-"}));
}

TEST_F(BaseUIBehaviourTest, ARequestWhileAnimatingReplacesTheRunningOne) {
    Element* element = MakeElement();
    AddPop(0.2f);
    element->PlayShow(Note("shown"));
    Step(2);
    element->PlayHide(Note("hidden"));
    StepFor(0.5f);
    EXPECT_EQ(_log, (Log{"Started+", "hidden-", "Closed-"}))
        << "the show never reports, and entering the animating state again runs no hook";
}

TEST_F(BaseUIBehaviourTest, AnAnimationKilledFromOutsideLeavesTheElementAnimatingUntilTheNextRequest) {
    Element* element = MakeElement();
    AddPop(0.2f);
    element->PlayShow(Note("shown"));
    // Killing the tweens also removes the ending that would have called back and changed the
    // state. The later show starts from the animating state, which is why "Started+" appears only
    // once.
    element->KillAnimTweens();
    StepFor(0.5f);
    EXPECT_TRUE(element->IsPlayingAnim());
    element->PlayShow(Note("again"));
    StepFor(0.5f);
    EXPECT_FALSE(element->IsPlayingAnim());
    EXPECT_EQ(_log, (Log{"Started+", "again+", "Opened+"}));
}

TEST_F(BaseUIBehaviourTest, AnElementThatIsOffWhenFirstUsedFindsNoAnimations) {
    // Added while the object is still on; what matters is that the object is off when the element
    // first looks for animations, so the 0.3 seconds never apply.
    AddPop(0.3f);
    _object->SetActive(false);
    Element* element = MakeElement();
    element->PlayShow(Note("shown"));
    EXPECT_EQ(_log, (Log{"shown+", "Opened+"})) << "shown at once";
}

TEST_F(BaseUIBehaviourTest, TheStartPositionIsWhereTheRectangleWasWhenFirstLookedUp) {
    Element* element = MakeElement();
    EXPECT_EQ(element->StartPos(), glm::vec2(10, 20));
    // The third argument multiplies both coordinates, giving 30 and 40. StartPos was read before
    // the move and keeps that first value.
    element->SetPosition(3, 4, 10);
    EXPECT_EQ(element->LocalPosition(), glm::vec2(30, 40));
    EXPECT_EQ(element->StartPos(), glm::vec2(10, 20));
}

TEST_F(BaseUIBehaviourTest, SetScaleMultipliesTheSize) {
    Element* element = MakeElement();
    // The calls build on each other: 100 by 50 doubled twice is 400 by 200. SetSize below starts
    // afresh from its own numbers, 30 and 40 times 0.5, and ignores the earlier scaling.
    element->SetScale(2).SetScale(2);
    EXPECT_EQ(element->GetSize(), glm::vec2(400, 200));
    element->SetSize(30, 40, 0.5f);
    EXPECT_EQ(element->GetSize(), glm::vec2(15, 20));
}

TEST_F(BaseUIBehaviourTest, AMoveToWhereTheRectangleIsCompletesAtOnceWithoutATween) {
    Element* element = MakeElement();
    int done = 0;
    // The target equals the position given in SetUp, so there is no distance to cover. The
    // callback still runs, so callers that wait for it aren't left hanging.
    const Engine::Tween tween =
        element->AnimatePosition({10, 20}, 1.0f, Engine::Ease::InCubic, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(BaseUIBehaviourTest, AdHocTweensRunOnTheGamesManualClock) {
    Element* element = MakeElement();
    int done = 0;
    element->AnimatePosition({110, 20}, 0.5f, Engine::Ease::Linear, [&] { ++done; });
    StepFor(1.0f);
    EXPECT_EQ(RectOf(_object).AnchoredPosition(), glm::vec2(10, 20))
        << "the engine's own clock does not move it";

    Engine::Tweens::ManualUpdate(0.25f, 0.25f);
    // Half of the 0.5 seconds has passed on a linear ease, so x is 10 plus half of 100.
    EXPECT_NEAR(RectOf(_object).AnchoredPosition().x, 60.0f, 1e-3f);
    Engine::Tweens::ManualUpdate(0.25f, 0.25f);
    EXPECT_EQ(done, 1);
}

TEST_F(BaseUIBehaviourTest, ASecondScaleTweenReplacesTheFirstWhoseCallbackNeverRuns) {
    Element* element = MakeElement();
    int first = 0;
    int second = 0;
    element->AnimateScale(3.0f, 1.0f, Engine::Ease::Linear, std::nullopt, [&] { ++first; });
    element->AnimateScale(2.0f, 0.5f, Engine::Ease::Linear, 0.1f, [&] { ++second; });
    // The first tween was replaced before any update, so the scale still starts at 1: two fifths
    // of the way to 2 gives 1.4.
    Engine::Tweens::ManualUpdate(0.3f, 0.3f);
    EXPECT_NEAR(RectOf(_object).LocalScale().x, 1.4f, 1e-3f) << "0.1 s of delay, then 0.2 of 0.5 s";
    Engine::Tweens::ManualUpdate(1.0f, 1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(RectOf(_object).LocalScale().x, 2.0f);
}

TEST_F(BaseUIBehaviourTest, ARotationTweenTurnsAboutTheScreenAxis) {
    Element* element = MakeElement();
    element->AnimateRotation(45.0f, 0.2f);
    // The update is longer than the 0.2-second tween, so the angle must stop at its target and not
    // run past it.
    Engine::Tweens::ManualUpdate(0.5f, 0.5f);
    EXPECT_NEAR(RectOf(_object).LocalEulerAngles().z, 45.0f, 1e-3f);
}

}  // namespace
}  // namespace UiTests
