/*
 * Checks the scale, position and rotation animations that open and close a UI rectangle, and the
 * base class they share. PlayAnim starts a tween and calls back when it ends, a new request first
 * kills the running one, and Force sets an end state without a tween or a callback. Each test uses
 * a panel under a UI root and moves time on by hand, then looks at the rectangle and at how often
 * the callback ran. A callback counts as a promise to the owner, so the tests check that it comes
 * on completion and that a replaced or destroyed animation stays silent.
 */
#include <gtest/gtest.h>

#include "engine/Core/Log.h"
#include "engine/Tween/Tweens.h"
#include "korvel/UI/Animations/PositionGuiAnim.h"
#include "korvel/UI/Animations/RotationGuiAnim.h"
#include "korvel/UI/Animations/ScaleGuiAnim.h"
#include "tests/korvel/UiFixture.h"

namespace UiTests {
namespace {

using Korvel::UI::Animations::CustomGuiAnim;
using Korvel::UI::Animations::GuiAnimType;
using Korvel::UI::Animations::PositionGuiAnim;
using Korvel::UI::Animations::RotationGuiAnim;
using Korvel::UI::Animations::ScaleGuiAnim;

constexpr float kFine = 0.01f;  // seconds per frame where timing matters

class GuiAnimsTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        _root = MakeUiRoot();
        _panel = MakeRect("Panel", &_root->GetTransform(), {0, 0}, {200, 200});
    }
    Engine::RectTransform& Panel() { return RectOf(_panel); }

    Engine::GameObject* _root = nullptr;
    Engine::GameObject* _panel = nullptr;
};

TEST_F(GuiAnimsTest, AnUnknownTypeKillsTheRunningAnimationAndStartsNothing) {
    auto* anim = _panel->AddComponent<ScaleGuiAnim>();
    int opened = 0;
    int unknown = 0;
    anim->PlayAnim(GuiAnimType::Open, [&] { ++opened; });
    Step(3);
    // The scale is noted partway through the open. If the old tween were still alive, it would
    // move the scale on during the following second.
    const float midway = Panel().LocalScale().x;
    anim->PlayAnim(static_cast<GuiAnimType>(7), [&] { ++unknown; });
    StepFor(1.0f);

    EXPECT_EQ(opened, 0) << "the killed open never reports";
    EXPECT_EQ(unknown, 0);
    EXPECT_FLOAT_EQ(Panel().LocalScale().x, midway) << "nothing moves the rectangle any more";
}

TEST_F(GuiAnimsTest, ANewRequestReplacesTheRunningOneAndOnlyTheNewOneReports) {
    auto* anim = _panel->AddComponent<ScaleGuiAnim>();
    int opened = 0;
    int closed = 0;
    anim->PlayAnim(GuiAnimType::Open, [&] { ++opened; });
    Step(2);
    anim->PlayAnim(GuiAnimType::Close, [&] { ++closed; });
    StepFor(1.0f);

    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_NEAR(Panel().LocalScale().x, 0.7f, 1e-4f) << "the close ends at its authored scale";
}

TEST_F(GuiAnimsTest, ScaleOpenPopsFromItsStartScaleToFullSizeInItsDuration) {
    auto* anim = _panel->AddComponent<ScaleGuiAnim>();
    int opened = 0;
    anim->PlayAnim(GuiAnimType::Open, [&] { ++opened; });
    EXPECT_FLOAT_EQ(Panel().LocalScale().x, 0.5f) << "set at once, before any frame";

    // The two steps end at 0.25 s and 0.35 s, on either side of the end of the open.
    StepFor(0.25f, kFine);
    EXPECT_EQ(opened, 0);
    EXPECT_LT(Panel().LocalScale().x, 1.0f);
    StepFor(0.1f, kFine);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(Panel().LocalScale().x, 1.0f);
}

TEST_F(GuiAnimsTest, TheAnimationsIgnoreTheTimeScale) {
    auto* anim = _panel->AddComponent<ScaleGuiAnim>();
    int opened = 0;
    // At scale 0 game time stands still, so the open can finish only if it runs on unscaled time.
    Engine::Time::SetTimeScale(0.0f);
    anim->PlayAnim(GuiAnimType::Open, [&] { ++opened; });
    StepFor(0.5f);
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(opened, 1) << "menus still animate while the game is paused";
}

TEST_F(GuiAnimsTest, ScaleOpenStopsWhateverElseWasTweeningTheRectangle) {
    // Left alone, this move would carry x to 500 within 1 s. The test runs for 1.5 s, so x still
    // being 0 shows that the open stopped it.
    Engine::Tweens::AnchoredMoveTo(Panel(), {500, 0}, 1.0f);
    _panel->AddComponent<ScaleGuiAnim>()->PlayAnim(GuiAnimType::Open);
    StepFor(1.5f);
    EXPECT_FLOAT_EQ(Panel().AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(Panel().LocalScale().x, 1.0f);
}

TEST_F(GuiAnimsTest, ScaleForceLeavesFullSizeForBothDirections) {
    for (GuiAnimType type : {GuiAnimType::Open, GuiAnimType::Close}) {
        auto* anim = _panel->AddComponent<ScaleGuiAnim>();
        // A close is left half done so that Force has a running tween to stop and a reduced scale
        // to repair. The half second afterwards would show any tween that survived.
        anim->PlayAnim(GuiAnimType::Close);
        Step(2);
        anim->Force(type);
        StepFor(0.5f);
        EXPECT_FLOAT_EQ(Panel().LocalScale().x, 1.0f) << static_cast<int>(type);
        // The next round adds another ScaleGuiAnim to the same panel, so this one has to be gone
        // now and not at the end of a frame.
        Engine::Scene::DestroyImmediate(anim);
    }
}

TEST_F(GuiAnimsTest, ACopiedSetupSharesItsCurvesAndTakesItsTimingsButNotItsTarget) {
    Engine::GameObject* other = MakeRect("Other", &_root->GetTransform());
    auto* setup = _root->AddComponent<ScaleGuiAnim>();
    SetFields(*setup, R"({"DurationShow": 0.6, "_showStartScale": 0.25, "_target": null})");
    // The setup points at another rectangle, so a copy that took over the target would scale Other
    // and leave the panel alone.
    setup->SetTarget(&RectOf(other));

    auto* copy = _panel->AddComponent<ScaleGuiAnim>();
    copy->CopyFrom(*setup);
    EXPECT_EQ(copy->CurveShow, setup->CurveShow) << "the same curve object";
    EXPECT_EQ(copy->CurveHide, setup->CurveHide);
    EXPECT_FLOAT_EQ(copy->DurationShow, 0.6f);

    copy->PlayAnim(GuiAnimType::Open);
    EXPECT_FLOAT_EQ(Panel().LocalScale().x, 0.25f) << "the copy animates its own rectangle";
    EXPECT_FLOAT_EQ(RectOf(other).LocalScale().x, 1.0f);
}

TEST_F(GuiAnimsTest, RotationCloseReportsAtOnce) {
    auto* anim = _panel->AddComponent<RotationGuiAnim>();
    int closed = 0;
    // No step follows, so the callback has to run inside PlayAnim itself.
    anim->PlayAnim(GuiAnimType::Close, [&] { ++closed; });
    EXPECT_EQ(closed, 1);
}

TEST_F(GuiAnimsTest, RotationWaitsForItsOwnDelayPlusTheOwnersBeforeTurning) {
    auto* anim = _panel->AddComponent<RotationGuiAnim>();
    SetFields(*anim, R"({"_outOffScreenRotation": 90, "_delay": 0.1, "DurationShow": 0.3})");
    int opened = 0;
    // The two delays add up: 0.1 s from the field and 0.2 s from the caller give 0.3 s of waiting.
    // The start angle is nevertheless set at once. With 0.3 s of turning the end comes at 0.6 s,
    // and the steps below add up to 0.63 s.
    anim->PlayAnim(GuiAnimType::Open, [&] { ++opened; }).SetDelay(0.2f);
    EXPECT_NEAR(Panel().LocalEulerAngles().z, 90.0f, 1e-3f);

    StepFor(0.28f, kFine);
    EXPECT_NEAR(Panel().LocalEulerAngles().z, 90.0f, 1e-3f) << "still waiting at 0.28 s";
    StepFor(0.05f, kFine);
    EXPECT_LT(Panel().LocalEulerAngles().z, 89.9f) << "turning at 0.33 s";
    StepFor(0.3f, kFine);
    EXPECT_EQ(opened, 1);
    EXPECT_NEAR(Panel().LocalEulerAngles().z, 0.0f, 1e-3f);
}

// One way for the panel to leave the screen. The anchors decide the side, Anchored is the home
// position and Name becomes the suffix of the test name, so it has to be unique and made of
// letters and digits.
struct SlideCase {
    const char* Name;
    glm::vec2 AnchorMin;
    glm::vec2 AnchorMax;
    glm::vec2 Anchored;
    // For a panel anchored to an edge this is one panel size, 200, beyond that edge, wherever the
    // panel stood, and the other axis keeps its value. In the corner case {100, 100} becomes {100,
    // -200}, so the bottom wins over the left.
    glm::vec2 ExpectedOut;
};

class PositionSlide : public GuiAnimsTest, public ::testing::WithParamInterface<SlideCase> {};

// A 200 × 200 panel: the slide leaves by the side its anchors name, just far enough to be out.
INSTANTIATE_TEST_SUITE_P(
    Sides, PositionSlide,
    ::testing::Values(SlideCase{"BottomEdge", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 100}, {0, -200}},
                      SlideCase{"LeftEdge", {0.0f, 0.5f}, {0.0f, 0.5f}, {120, 0}, {-200, 0}},
                      SlideCase{"BottomLeftCorner", {0.0f, 0.0f}, {0.0f, 0.0f}, {100, 100}, {100, -200}},
                      SlideCase{"RightEdge", {1.0f, 0.5f}, {1.0f, 0.5f}, {-100, 0}, {200, 0}},
                      SlideCase{"TopEdge", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -100}, {0, 200}},
                      SlideCase{"NoEdgeGoesUp", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, 400}}),
    [](const ::testing::TestParamInfo<SlideCase>& c) { return std::string(c.param.Name); });

TEST_P(PositionSlide, ClosesOutOfTheScreenAndOpensBackToItsPlace) {
    const SlideCase& c = GetParam();
    Panel().SetAnchorMin(c.AnchorMin);
    Panel().SetAnchorMax(c.AnchorMax);
    // The panel has to stand in its place before the first PlayAnim, because that place is the
    // home the open returns to.
    Panel().SetAnchoredPosition(c.Anchored);
    auto* anim = _panel->AddComponent<PositionGuiAnim>();
    SetFields(*anim, R"({"_recalculateOutOffScreenPos": true})");

    anim->PlayAnim(GuiAnimType::Close);
    StepFor(0.3f);
    EXPECT_NEAR(Panel().AnchoredPosition().x, c.ExpectedOut.x, 1e-3f);
    EXPECT_NEAR(Panel().AnchoredPosition().y, c.ExpectedOut.y, 1e-3f);

    // Recomputed from off-screen, the way out moves further; the way back home does not change.
    anim->PlayAnim(GuiAnimType::Open);
    StepFor(0.5f);
    EXPECT_NEAR(Panel().AnchoredPosition().x, c.Anchored.x, 1e-3f);
    EXPECT_NEAR(Panel().AnchoredPosition().y, c.Anchored.y, 1e-3f);
}

TEST_F(GuiAnimsTest, PositionForcePlacesAtOnceWithoutRecomputing) {
    Panel().SetAnchoredPosition({10, 20});
    auto* anim = _panel->AddComponent<PositionGuiAnim>();
    SetFields(*anim, R"({"_outOffScreenPos": {"x": 0, "y": -900}, "_direction": 3})");

    // No frame is run between the calls and the checks, so Force has to write the position
    // directly. The authored {0, -900} is used as it is.
    anim->Force(GuiAnimType::Close);
    EXPECT_EQ(Panel().AnchoredPosition(), glm::vec2(0, -900));
    anim->Force(GuiAnimType::Open);
    EXPECT_EQ(Panel().AnchoredPosition(), glm::vec2(10, 20)) << "home is where it was when first forced";
}

TEST_F(GuiAnimsTest, ADestroyedAnimationNeverReports) {
    auto* anim = _panel->AddComponent<ScaleGuiAnim>();
    int opened = 0;
    anim->PlayAnim(GuiAnimType::Open, [&] { ++opened; });
    // The object of the animation stays, and just the component goes at the end of the frame. The
    // steps run well past the normal end of the open, so a tween left behind would have reported
    // by then.
    Engine::Scene::Destroy(anim);
    StepFor(1.0f);
    EXPECT_EQ(opened, 0);
}

TEST_F(GuiAnimsTest, AnAnimationWithoutARectangleSaysSoAndCompletesAtOnce) {
    // Created directly, the object has a plain transform and no rectangle to scale. The callback
    // still has to run, or an owner waiting for it would never finish opening.
    Engine::GameObject* plain = Engine::GameObject::Create("Plain", &_root->GetTransform());
    auto* anim = plain->AddComponent<ScaleGuiAnim>();
    Engine::LogCapture log;
    int opened = 0;
    anim->PlayAnim(GuiAnimType::Open, [&] { ++opened; });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "has no UI rectangle"), 1);
}

TEST_F(GuiAnimsTest, TheBaseAnimationCompletesAtOnceAndForceDoesNothing) {
    // The class overrides nothing but its name, so what is checked is the behaviour of the base
    // class.
    class Plain final : public CustomGuiAnim {
      public:
        std::string_view TypeName() const override { return "Plain"; }
    };
    auto* anim = _panel->AddComponent<Plain>();
    int done = 0;
    anim->PlayAnim(GuiAnimType::Open, [&] { ++done; });
    anim->PlayAnim(GuiAnimType::Close, [&] { ++done; });
    // Force takes no callback, so the two reports counted below come from the two PlayAnim calls.
    anim->Force(GuiAnimType::Close);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(Panel().LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace UiTests
