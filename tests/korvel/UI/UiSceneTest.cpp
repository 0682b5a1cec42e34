/*
 * Plays a small window stack the way a player would: the tests send taps, touches and holds at
 * canvas points, then read counters and window states. SetUp writes the overlay template, builds
 * the windows and buttons, starts GameUI and opens Main, so every test begins with Main open.
 * Button callbacks and event subscriptions feed the counters, which show where a tap ended up.
 * Time matters too, because the popup has to finish its pop before it accepts a tap.
 */
#include <gtest/gtest.h>

#include <string>

#include "korvel/UI/Animations/ScaleGuiAnim.h"
#include "korvel/UI/ButtonClickRepeater.h"
#include "tests/korvel/PointerDriver.h"

namespace UiTests {
namespace {

using Korvel::UI::BaseButton;
using Korvel::UI::BaseWindow;
using Korvel::UI::CloseWindowButton;
using Korvel::UI::GameUI;
using Korvel::UI::WindowBack;

// A small game UI, touched only through the pointer:
// - Main: the screen behind everything, with Play at (-300, -800) and a hold-to-repeat Plus at
//   (300, -800);
// - Popup: a dim back area over the whole screen and a 600 × 600 panel named "Window" (which pops
//   in 0.3 s) holding Ok at (-200, -200) and its close button at (200, 200);
// - Small: no back area, only its close button at (200, 200);
// and the HUD overlay, made from its template as in the game.
class UiSceneTest : public PointerDriver {
  protected:
    // The base SetUp must run first, since it prepares the assets folder that the template and the
    // prefab list are written to. The windows are siblings created from back to front, so Small
    // ends up above Popup and Popup above Main.
    void SetUp() override {
        PointerDriver::SetUp();
        Write("Templates/UI/HUDOverlayContainer", R"({"$type": "Template", "root": {"name": "Overlay",
            "transform": {"type": "RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                          "sizeDelta": {"x": 0, "y": 0}},
            "components": [{"type": "HUDOverlayContainer", "fields": {"_addToOpenedStack": false}}]}})");
        WritePrefabs({"Templates/UI/HUDOverlayContainer"});
        Engine::GameObject* root = MakeUiRoot();
        _main = MakeWindow("Main", &root->GetTransform(), {});
        _play = Counted(MakeButton("Play", &_main->GetTransform(), {-300, -800}), _plays);
        _plus = Counted(MakeButton("Plus", &_main->GetTransform(), {300, -800}), _pluses);
        _plus->GetGameObject().AddComponent<Korvel::UI::ButtonClickRepeater>();
        // Takes the place of the callback Counted installed, so a click still counts once.
        _plus->SetCallback([this] {
            ++_pluses;
            _plus->SetInteractable(true);  // still usable: the hold goes on
        });

        _popup =
            MakeWindow("Popup", &root->GetTransform(), {.Inner = true, .CloseButton = true, .Back = true});
        // Ok is a child of the panel, which needs `.Inner = true` to exist. The panel is centred
        // on the canvas, so offsets inside it equal the canvas points the tests tap.
        _ok = Counted(MakeButton("Ok", _popup->GetTransform().Find(BaseWindow::INNER_WINDOW), {-200, -200}),
                      _oks);
        _small = MakeWindow("Small", &root->GetTransform(), {.CloseButton = true});

        root->AddComponent<Korvel::UI::Animations::ScaleGuiAnim>()->DurationShow = 0.3f;
        root->AddComponent<GameUI>();
        GameUI::Init();
        _popupClose = _popup->GetGameObject().GetComponentInChildren<CloseWindowButton>(true);
        _popupClose->ClickedEvent.Subscribe([this] { ++_closeClicks; });
        _popup->GetGameObject().GetComponentInChildren<WindowBack>(true)->Clicked.Subscribe(
            [this] { ++_backTaps; });
        _main->Open();
        Step();
    }
    // The callback keeps a reference to the counter, so the counter must outlive the button; the
    // fixture's own fields do.
    BaseButton* Counted(BaseButton* button, int& counter) {
        button->SetCallback([&counter] { ++counter; });
        return button;
    }
    // Waits 0.4 s, longer than the 0.3 s pop, so that the popup takes taps on return.
    void OpenPopup() {
        _popup->Open();
        Hold(0.4f);
    }

    TestWindow* _main = nullptr;
    TestWindow* _popup = nullptr;
    TestWindow* _small = nullptr;
    BaseButton* _play = nullptr;
    BaseButton* _plus = nullptr;
    BaseButton* _ok = nullptr;
    CloseWindowButton* _popupClose = nullptr;
    int _plays = 0;
    int _pluses = 0;
    int _oks = 0;
    int _closeClicks = 0;
    int _backTaps = 0;
};

TEST_F(UiSceneTest, ATapRunsTheButtonsCallback) {
    Tap({-300, -800});
    EXPECT_EQ(_plays, 1);
    TouchTap({-300, -800});
    EXPECT_EQ(_plays, 2) << "a finger works as the mouse does";
    Tap({0, 0});
    EXPECT_EQ(_plays, 2) << "nothing there";
}

// The early tap is lost, not queued: Ok stays at 0 until a second tap after the pop.
TEST_F(UiSceneTest, AWindowTakesNoTapsWhileItPopsIn) {
    _popup->Open();
    Tap({-200, -200});
    EXPECT_EQ(_oks, 0);
    EXPECT_TRUE(_popup->IsOpened());
    Hold(0.4f);
    Tap({-200, -200});
    EXPECT_EQ(_oks, 1);
}

// The panel reaches 300 units from the centre, so (0, 1000) hits the back area. A press of 0.5 s
// is too long to count as a tap there, while the next test's 0.3 s is accepted.
TEST_F(UiSceneTest, ALongPressOnTheBackAreaDoesNotCloseTheWindow) {
    OpenPopup();
    Tap({0, 1000}, 0.5f);
    EXPECT_TRUE(_popup->IsOpened());
    EXPECT_EQ(_backTaps, 0);
    EXPECT_EQ(_closeClicks, 0);
}

TEST_F(UiSceneTest, TappingTheBackAreaClosesTheWindowThroughItsCloseButton) {
    OpenPopup();
    Tap({0, 1000}, 0.3f);
    EXPECT_EQ(_backTaps, 1);
    EXPECT_EQ(_closeClicks, 1) << "the close button's own click, with its events";
    EXPECT_TRUE(_popup->IsClosed());
    EXPECT_EQ(_plays, 0) << "the tap did not reach the screen behind";
}

TEST_F(UiSceneTest, TheCloseButtonClosesItsWindow) {
    OpenPopup();
    Tap({200, 200});
    EXPECT_EQ(_closeClicks, 1);
    EXPECT_TRUE(_popup->IsClosed());
}

// Small has nothing under the pointer at Play, so the block comes from the window order and not
// from a covering image.
TEST_F(UiSceneTest, AWindowUnderAnotherTakesNoInputUntilItIsUncovered) {
    _small->Open();
    Step();
    Tap({-300, -800});
    EXPECT_EQ(_plays, 0) << "Small is above Main, though it does not cover Play";

    Tap({200, 200});  // Small's close button
    EXPECT_TRUE(_small->IsClosed());
    Tap({-300, -800});
    EXPECT_EQ(_plays, 1);
}

// Checks at 0.7, 0.9, 1.1 and 1.3 s of holding, each about 0.1 s away from the clicks due at 0.8,
// 1.0 and 1.2 s, so frame rounding cannot change the counts.
TEST_F(UiSceneTest, HoldingARepeatingButtonClicksAtPointEightSecondsThenEveryPointTwo) {
    MoveTo({300, -800});
    Press();
    Hold(0.7f);
    EXPECT_EQ(_pluses, 0);
    Hold(0.2f);
    EXPECT_EQ(_pluses, 1);
    Hold(0.2f);
    EXPECT_EQ(_pluses, 2);
    Hold(0.2f);
    EXPECT_EQ(_pluses, 3);
    Release();
    EXPECT_EQ(_pluses, 3) << "letting go adds no click";
}

}  // namespace
}  // namespace UiTests
