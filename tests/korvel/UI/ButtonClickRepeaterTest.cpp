/*
 * Checks a button that clicks again while it is held down, using simulated presses and stepped
 * time. The button's callback counts clicks and, through two flags, decides whether the button
 * stays interactable, which in turn decides whether the repeat goes on. The first click of a hold
 * comes at 0.8 s and further ones every 0.2 s, so the tests look between those moments.
 */
#include <gtest/gtest.h>

#include "korvel/UI/ButtonClickRepeater.h"
#include "tests/korvel/PointerDriver.h"

namespace UiTests {
namespace {

using Korvel::UI::BaseButton;
using Korvel::UI::ButtonClickRepeater;

// A "+1" button with hold-to-repeat at the canvas centre, pressed through the event system.
class ButtonClickRepeaterTest : public PointerDriver {
  protected:
    void SetUp() override {
        PointerDriver::SetUp();
        _root = MakeUiRoot();
        _button = MakeButton("Plus", &_root->GetTransform());
        _repeater = _button->GetGameObject().AddComponent<ButtonClickRepeater>();
        _button->SetCallback([this] {
            ++_clicks;
            // The stop flag is handled after this one, so it wins when both are set.
            if (_rearm) {
                _button->SetInteractable(true);
            }
            if (_stop) {
                _button->SetInteractable(false);
            }
        });
        // Press acts where the pointer is, so it has to be over the button first.
        MoveTo({0, 0});
    }

    Engine::GameObject* _root = nullptr;
    BaseButton* _button = nullptr;
    ButtonClickRepeater* _repeater = nullptr;
    int _clicks = 0;
    bool _rearm = false;
    bool _stop = false;
};

TEST_F(ButtonClickRepeaterTest, AQuickTapIsOneClick) {
    Tap({0, 0}, 0.2f);
    EXPECT_EQ(_clicks, 1);
}

TEST_F(ButtonClickRepeaterTest, AHoldClicksOnceMoreAfterTheFirstDelayAndTheReleaseAddsNothing) {
    Press();
    Hold(0.7f);
    EXPECT_EQ(_clicks, 0);
    Hold(0.2f);
    EXPECT_EQ(_clicks, 1) << "at 0.8 s";
    Hold(1.5f);
    EXPECT_EQ(_clicks, 1) << "a click that does not re-arm ends the repeat";
    Release();
    EXPECT_EQ(_clicks, 1) << "letting go after a hold is no extra click";
    Tap({0, 0});
    EXPECT_EQ(_clicks, 2) << "the next tap clicks as usual";
}

TEST_F(ButtonClickRepeaterTest, AClickThatStaysInteractableRepeatsEveryRepeatDelay) {
    _rearm = true;
    Press();
    // Clicks fall at 0.8, 1.0, 1.2 and 1.4 s. Checking 0.1 s away from each keeps frame rounding
    // from mattering.
    const float checks[] = {0.7f, 0.9f, 1.1f, 1.3f, 1.5f};
    float held = 0.0f;
    for (int expected = 0; expected < 5; ++expected) {
        // Hold takes a duration, not a point in time, so the time already held is subtracted.
        Hold(checks[expected] - held);
        held = checks[expected];
        EXPECT_EQ(_clicks, expected) << "at " << held << " s";
    }
    Release();
    Hold(1.0f);
    EXPECT_EQ(_clicks, 4);
}

TEST_F(ButtonClickRepeaterTest, AClickThatMakesTheButtonUnusableEndsTheRepeat) {
    _rearm = true;
    _stop = true;
    Press();
    Hold(2.0f);
    Release();
    EXPECT_EQ(_clicks, 1);
}

TEST_F(ButtonClickRepeaterTest, LeavingTheButtonEndsTheHold) {
    Press();
    Hold(0.5f);
    // The pointer leaves before 0.8 s, so no click has happened, and the release outside adds
    // none.
    MoveTo({400, 0});
    Hold(1.0f);
    Release();
    EXPECT_EQ(_clicks, 0);
}

TEST_F(ButtonClickRepeaterTest, ResetStopsTheHoldUntilTheNextPress) {
    Press();
    Hold(0.5f);
    _repeater->Reset();
    EXPECT_TRUE(_repeater->Break());
    Hold(1.0f);
    EXPECT_EQ(_clicks, 0);
    // No hold click has used up this press, so letting go still counts as a tap.
    Release();
    EXPECT_EQ(_clicks, 1) << "the release over the button is an ordinary click";

    Press();
    EXPECT_FALSE(_repeater->Break());
    Hold(1.0f);
    EXPECT_EQ(_clicks, 2);
    Release();
}

TEST_F(ButtonClickRepeaterTest, ARepeaterWithoutAButtonStaysDisabled) {
    // There is no BaseButton on this object, unlike on the one that carries _repeater.
    auto* lonely = MakeRect("Lonely", &_root->GetTransform())->AddComponent<ButtonClickRepeater>();
    EXPECT_EQ(lonely->GetState(), ButtonClickRepeater::State::Disabled);
    EXPECT_EQ(_repeater->GetState(), ButtonClickRepeater::State::Waiting);
}

}  // namespace
}  // namespace UiTests
