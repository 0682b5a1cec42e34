/*
 * Checks how open windows share one stack: which one is on top, which ones accept input, and which
 * events are raised in which order. The fixture builds a small scene and lets subscribers append a
 * short string to one log whenever an event fires, so a test can compare a whole sequence with one
 * vector. Because entries are added at the moment of the event, the log also shows whether
 * something happened within a call or only after time was stepped. Tests open and close windows,
 * advance frames where an animation is involved, and then read the log, the stack and the
 * CanvasGroups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/UI/CanvasGroup.h"
#include "korvel/UI/Animations/ScaleGuiAnim.h"
#include "korvel/UI/GameUI.h"
#include "tests/korvel/UiFixture.h"

namespace UiTests {
namespace {

using Korvel::UI::BaseUI;
using Korvel::UI::BaseWindow;
using Korvel::UI::CloseWindowButton;
using Korvel::UI::GameUI;
using Korvel::UI::HUDOverlayContainer;
using Korvel::UI::WindowBack;
using Log = std::vector<std::string>;

// Always animates, even while window animations are switched off.
class StubbornWindow final : public TestWindow {
  public:
    std::string_view TypeName() const override { return "StubbornWindow"; }

  protected:
    bool DontSkipAnims() const override { return true; }
};

// Windows A, B and C (stacked, each with a CanvasGroup), N (not stacked), P (a "Window" child that
// pops in 0.3 s, a close button and a back area) and the HUD overlay, collected and initialised.
// Everything that happens to them is written to one log.
class BaseWindowTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::GameObject* root = MakeUiRoot();
        _a = Make("A", root, {});
        _b = Make("B", root, {});
        _c = Make("C", root, {});
        _n = Make("N", root, {.Stacked = false});
        _p = Make("P", root, {.Inner = true, .CloseButton = true, .Back = true});
        _s = MakeWindow<StubbornWindow>("S", &root->GetTransform(), {.Inner = true});
        MakeWindow<HUDOverlayContainer>("Overlay", &root->GetTransform(), {.Stacked = false});
        // This component on the root is the shared setup that windows with a "Window" child get a
        // copy of. Its 0.3 s is why the tests step 0.35 s to get past a show.
        root->AddComponent<Korvel::UI::Animations::ScaleGuiAnim>()->DurationShow = 0.3f;
        // GameUI collects what is already under the root when it is added, so it has to come after
        // the windows and the animation setup.
        _ui = root->AddComponent<GameUI>();
        GameUI::Init();
        BaseWindow::WindowOpenedEvent.Subscribe(
            [this](BaseUI& w) { _log.push_back(w.GetGameObject().Name() + " opened"); });
        BaseWindow::WindowClosedEvent.Subscribe(
            [this](BaseUI& w) { _log.push_back(w.GetGameObject().Name() + " closed"); });
        BaseWindow::InterruptInputEvent.Subscribe([this] { _log.push_back("interrupt"); });
    }
    // Adds the per-window events to the log. The name is captured by copy because the handlers run
    // long after the reference parameter has gone. S and the overlay are not made here, so being
    // covered or uncovered leaves no entry for them.
    TestWindow* Make(const std::string& name, Engine::GameObject* root, WindowParts parts) {
        TestWindow* window = MakeWindow(name, &root->GetTransform(), parts);
        window->AboveWindowOpened.Subscribe([this, name](BaseWindow& above) {
            _log.push_back(name + " under " + above.GetGameObject().Name());
        });
        window->AboveWindowClosed.Subscribe([this, name](BaseWindow& above) {
            _log.push_back(name + " uncovered by " + above.GetGameObject().Name());
        });
        return window;
    }
    // Reads the CanvasGroup on the window's own object, so the window passed in must have one.
    static bool TakesInput(BaseWindow* window) {
        return window->GetGameObject().GetComponent<Engine::CanvasGroup>()->BlocksRaycasts();
    }
    // Lists the open stacked windows from the bottom up, so back() is the top one. Raw pointers
    // make it directly comparable with an expected vector.
    static std::vector<BaseWindow*> Stack() {
        std::vector<BaseWindow*> stack;
        for (const auto& window : BaseWindow::GetOpenedWindows()) {
            stack.push_back(window.Get());
        }
        return stack;
    }

    TestWindow *_a = nullptr, *_b = nullptr, *_c = nullptr, *_n = nullptr, *_p = nullptr;
    StubbornWindow* _s = nullptr;
    GameUI* _ui = nullptr;
    Log _log;
};

TEST_F(BaseWindowTest, TheWindowUnderneathIsToldAndLosesInputUntilTheOneAboveCloses) {
    _a->Open();
    _b->Open();
    // A and B have no "Window" child and therefore no pop, so both open within the call. The
    // window underneath is told before the new one is reported as opened.
    EXPECT_EQ(_log, (Log{"A opened", "A under B", "B opened"}));
    EXPECT_FALSE(TakesInput(_a));
    EXPECT_TRUE(TakesInput(_b));
    EXPECT_FALSE(_a->IsTop());
    EXPECT_TRUE(_b->IsTop());
    EXPECT_EQ(BaseWindow::TopWindow(), _b);

    _log.clear();
    _b->Close();
    // Closing first interrupts input, then reports the closed window, and only then tells the one
    // that is uncovered.
    EXPECT_EQ(_log, (Log{"interrupt", "B closed", "A uncovered by B"}));
    EXPECT_TRUE(TakesInput(_a));
    EXPECT_TRUE(_a->IsTop());
}

TEST_F(BaseWindowTest, ClosingAWindowInTheMiddleOfTheStackTellsNobody) {
    _a->Open();
    _b->Open();
    _c->Open();
    _log.clear();
    _b->Close();
    // A gets no "uncovered" entry because C still covers it, and C gets none because nothing above
    // it changed.
    EXPECT_EQ(_log, (Log{"interrupt", "B closed"}));
    EXPECT_EQ(Stack(), (std::vector<BaseWindow*>{_a, _c}));
    EXPECT_TRUE(_c->IsTop());
    EXPECT_FALSE(TakesInput(_a)) << "C is still above A";
}

TEST_F(BaseWindowTest, AnUnstackedWindowLeavesTheStackAloneButIsOpenAndReported) {
    _a->Open();
    _n->Open();
    EXPECT_EQ(Stack(), (std::vector<BaseWindow*>{_a}));
    EXPECT_TRUE(_a->IsTop());
    EXPECT_TRUE(TakesInput(_a));
    EXPECT_EQ(_log, (Log{"A opened", "N opened"}));

    // N is closed although it is not in the stack, so CloseAll has to go by the list of open
    // windows and not by the stack. A is not told about N in either direction.
    BaseWindow::CloseAll();
    EXPECT_TRUE(_n->IsClosed());
    EXPECT_TRUE(_a->IsClosed());
    EXPECT_EQ(_log, (Log{"A opened", "N opened", "interrupt", "N closed", "interrupt", "A closed"}))
        << "the last opened first";
}

TEST_F(BaseWindowTest, CloseAllInStackGoesFromTheTopDown) {
    _a->Open();
    _b->Open();
    _n->Open();
    _log.clear();
    // The window it is called on is closed as well, as the last one here, while N stays open
    // because it is not stacked.
    _a->CloseAllInStack();
    EXPECT_EQ(_log, (Log{"interrupt", "B closed", "A uncovered by B", "interrupt", "A closed"}));
    EXPECT_TRUE(_n->IsOpened());
    EXPECT_EQ(BaseWindow::TopWindow(), nullptr);
}

TEST_F(BaseWindowTest, CloseWindowBeforeClosesTheTopmostOtherWindow) {
    struct Case {
        BaseWindow* Except;
        std::vector<BaseWindow*> Left;
    };
    // With A, B, C open, bottom to top: no exception closes C and leaves A, B; sparing C closes B
    // and leaves A, C; sparing A closes C, since C is the topmost window that is not A.
    for (const Case& c : {Case{nullptr, {_a, _b}}, Case{_c, {_a, _c}}, Case{_a, {_a, _b}}}) {
        _a->Open();
        _b->Open();
        _c->Open();
        BaseWindow::CloseWindowBefore(c.Except);
        EXPECT_EQ(Stack(), c.Left);
        // Empties the stack so that the next case starts from nothing again.
        BaseWindow::CloseAll();
    }
}

TEST_F(BaseWindowTest, TheStackHoldsExactlyTheOpenStackedWindows) {
    // Open and close in a shuffled order; after every step the stack, the open list and the top
    // agree with the windows' states, and only the top one takes input.
    const std::vector<std::pair<TestWindow*, bool>> steps = {
        {_a, true},  {_b, true},  {_n, true},  {_a, false}, {_c, true},  {_a, true},
        {_b, false}, {_c, false}, {_n, false}, {_b, true},  {_a, false}, {_b, false},
    };
    // Passing true makes shows finish within Open, except for windows whose DontSkipAnims returns
    // true.
    BaseWindow::SetForceWindowAnims(true);
    // The stack runs through A; A,B; B; B,C; B,C,A; C,A; A; A,B; B and empty, with N's two steps
    // changing nothing. A reopened window goes to the top and does not return to its old place.
    for (const auto& [window, open] : steps) {
        if (open) {
            window->Open();
        } else {
            window->Close();
        }
        for (TestWindow* w : {_a, _b, _c}) {
            const std::vector<BaseWindow*> stack = Stack();
            // Counting, rather than searching, also catches a window that is in the stack twice.
            EXPECT_EQ(std::count(stack.begin(), stack.end(), w), w->IsOpened() ? 1 : 0)
                << w->GetGameObject().Name();
            if (w->IsOpened()) {
                EXPECT_EQ(TakesInput(w), w->IsTop()) << w->GetGameObject().Name();
            }
        }
        EXPECT_EQ(BaseWindow::TopWindow(), Stack().empty() ? nullptr : Stack().back());
    }
}

TEST_F(BaseWindowTest, AWindowTakesNoInputWhileItAnimates) {
    _p->Open();
    EXPECT_FALSE(TakesInput(_p));
    // The opened event waits for the show to end, so nothing is logged yet.
    EXPECT_EQ(_log, Log{});
    StepFor(0.35f);
    EXPECT_TRUE(TakesInput(_p));
    EXPECT_EQ(_log, (Log{"P opened"}));

    _p->Close();
    EXPECT_FALSE(TakesInput(_p)) << "nor while it hides";
    EXPECT_EQ(_log, (Log{"P opened", "interrupt", "P closed"})) << "reported closed at once";
    // The back area is switched off within Close, without waiting for the hide to finish.
    EXPECT_FALSE(_p->GetGameObject().GetTransform().Find("Back")->GetGameObject().ActiveSelf());
}

// The end of P's show must not simply turn input on: it has to respect that A has gone on top in
// the meantime. Once A closes, P's show is long over, so input returns at once.
TEST_F(BaseWindowTest, AWindowCoveredWhileItWasStillOpeningStaysWithoutInput) {
    _p->Open();
    Step(2);
    _a->Open();  // opens at once, over P
    StepFor(0.35f);
    EXPECT_TRUE(_p->IsOpened());
    EXPECT_FALSE(TakesInput(_p)) << "A is above it";
    _a->Close();
    EXPECT_TRUE(TakesInput(_p));
}

// The reverse case: being uncovered must not give input during the show, yet the end of the show
// has to give it, since no further stack change will.
TEST_F(BaseWindowTest, AWindowUncoveredWhileItAnimatesGetsInputWhenTheAnimationEnds) {
    _p->Open();
    _a->Open();
    _a->Close();
    EXPECT_FALSE(TakesInput(_p)) << "still opening";
    StepFor(0.35f);
    EXPECT_TRUE(TakesInput(_p));
}

TEST_F(BaseWindowTest, ReopeningWhileHidingWaitsForTheShowToEnd) {
    _p->Open();
    StepFor(0.35f);
    // The hide gets only one frame before the window is opened again, so the new show starts while
    // the hide is still under way.
    _p->Close();
    Step();
    _p->Open();
    EXPECT_FALSE(TakesInput(_p));
    StepFor(0.35f);
    EXPECT_TRUE(TakesInput(_p));
}

TEST_F(BaseWindowTest, OpeningAnOpenWindowWarnsTwiceAndDoesNotReplayItsShow) {
    _a->Open();
    _b->Open();
    _log.clear();
    // Captures engine messages, whereas _log holds the window events.
    Engine::LogCapture log;
    _a->Open();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Gui TestWindow is already opened"), 2);
    EXPECT_EQ(_log, Log{}) << "no second opened event";
    EXPECT_EQ(Stack(), (std::vector<BaseWindow*>{_a, _b})) << "A keeps its place";
    EXPECT_FALSE(TakesInput(_a)) << "and B stays above it";
}

TEST_F(BaseWindowTest, OpeningAnUninitialisedWindowInitialisesItFirst) {
    // Made after GameUI collected its windows and called Init, so nothing has initialised this one
    // yet.
    TestWindow* late = MakeWindow("Late", GameUI::Root(), {});
    Engine::LogCapture log;
    late->Open();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Trying to open not initialized Late (TestWindow)"), 1);
    EXPECT_TRUE(late->IsOpened());
    late->Init();
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Calling Init() for already initialized ui (TestWindow)"), 1);
}

TEST_F(BaseWindowTest, ClosingAClosedWindowDoesNothing) {
    _a->Close();
    EXPECT_EQ(_log, Log{});
    // A close that is carried out raises this counter, so 0 shows that the call stopped before any
    // of that work.
    EXPECT_EQ(_a->Resets, 0);
}

TEST_F(BaseWindowTest, ForcedAnimationsOpenAtOnceExceptForWindowsThatInsist) {
    BaseWindow::SetForceWindowAnims(true);
    _p->Open();
    EXPECT_EQ(_log, (Log{"P opened"})) << "within Open";
    EXPECT_TRUE(TakesInput(_p));
    // The pop starts the child at a smaller scale, so 1 shows that it was brought to its final
    // state and not left at its start.
    EXPECT_FLOAT_EQ(_p->GetTransform().Find(BaseWindow::INNER_WINDOW)->LocalScale().x, 1.0f);

    _s->Open();
    // S still animates for 0.3 s. P is told as soon as S is opened above it, but S itself is
    // reported only when its show ends.
    EXPECT_EQ(_log, (Log{"P opened", "P under S"}));
    StepFor(0.35f);
    EXPECT_EQ(_log, (Log{"P opened", "P under S", "S opened"}));
}

TEST_F(BaseWindowTest, TheBackAreaIsInertWhileTheCloseButtonIsHidden) {
    BaseWindow::SetForceWindowAnims(true);
    _p->Open();
    auto* back = _p->GetGameObject().GetComponentInChildren<WindowBack>();
    ASSERT_NE(back, nullptr);
    int taps = 0;
    back->Clicked.Subscribe([&] { ++taps; });
    _p->GetGameObject().GetComponentInChildren<CloseWindowButton>()->GetGameObject().SetActive(false);

    // The handlers are called directly, without the event system. The tap still raises Clicked,
    // but the window must stay open.
    back->OnPointerDown({});
    back->OnPointerUp({});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(_p->IsOpened());
}

TEST_F(BaseWindowTest, HotKeysWorkInAnUpdatableWindowOnTopOfTheStack) {
    TestWindow* keyed = MakeWindow("Keyed", GameUI::Root(), {.CloseButton = true});
    SetFields(*keyed, R"({"_updatable": true})");
    keyed->Init();
    // The window is hidden after Init, so the search has to include inactive objects.
    keyed->GetGameObject().GetComponentInChildren<CloseWindowButton>(true)->SetHotKey(
        Engine::KeyCode::Escape);
    BaseWindow::SetForceWindowAnims(true);
    keyed->Open();
    _a->Open();

    // One key press serves both updates: the first must ignore it because A is on top, and the
    // second acts on it once A has closed.
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    GameUI::UpdateMe(kDt);
    EXPECT_TRUE(keyed->IsOpened()) << "A is on top";
    _a->Close();
    GameUI::UpdateMe(kDt);
    EXPECT_TRUE(keyed->IsClosed()) << "the close button's hot key closed it";
}

TEST_F(BaseWindowTest, AWindowDestroyedWhileOpenLeavesTheStack) {
    _a->Open();
    _b->Open();
    // Destruction takes effect at the end of the frame, hence the Step. B is never closed
    // explicitly, yet A must get its input back and the later CloseAll must not run into B.
    Engine::Scene::Destroy(&_b->GetGameObject());
    Step();
    EXPECT_EQ(Stack(), (std::vector<BaseWindow*>{_a}));
    EXPECT_TRUE(TakesInput(_a));
    BaseWindow::CloseAll();
    EXPECT_TRUE(_a->IsClosed());
}

}  // namespace
}  // namespace UiTests
