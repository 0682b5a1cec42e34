/*
 * Simulated mouse and touch input goes into Input, a frame runs, and the tests check what
 * EventSystem hits, hovers, notifies and clicks as a result. The fixture's helpers pair an input
 * change with a Frame::Run, so an expectation placed after a helper already sees its outcome.
 * Recorders append to one shared list in call order, and TakeEvents empties it, so an expectation
 * covers what happened since the previous take. Buttons made by MakeButton carry no recorder and
 * report through an integer owned by the test. The pointer stays where it was last put, so the
 * hover state left by one step is the starting point of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input/Input.h"
#include "engine/Scene/Frame.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/EventTrigger.h"
#include "engine/UI/Image.h"
#include "engine/UI/PointerHandlers.h"
#include "engine/UI/TextLabel.h"
#include "tests/engine/UiTestSupport.h"

namespace Engine::Testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Writes every pointer notification it receives as "<object>.<notification>".
class Recorder final : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
  public:
    std::string_view TypeName() const override { return "Recorder"; }
    void OnPointerEnter(const PointerEventData&) override { Write("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Write("Exit"); }
    void OnPointerDown(const PointerEventData&) override { Write("Down"); }
    void OnPointerUp(const PointerEventData&) override { Write("Up"); }
    void OnPointerClick(const PointerEventData&) override { Write("Click"); }
    // Write dereferences this unchecked, so it has to be set before the first notification
    // arrives; MakeTarget does that as soon as the component is added.
    std::vector<std::string>* Events = nullptr;

  private:
    void Write(const char* what) { Events->push_back(GetGameObject().Name() + "." + what); }
};

// A phone-sized screen-overlay canvas at scale 1 (canvas units are pixels, the centre at 621, 1344)
// with an event system, driven only through Engine::Input.
class UiEventSystem : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        _canvas = MakeCanvas("UI");
        _system = _canvas->GetGameObject().AddComponent<EventSystem>();
    }

    // Only shifts the origin, with no flip of y: canvas point (10, -290) becomes screen point
    // (631, 1054).
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return glm::vec2(621, 1344) + canvasPoint; }

    // An image with a recorder; at `at` (canvas units from the centre), `size` big.
    GameObject* MakeTarget(const std::string& name, Transform* parent, glm::vec2 at,
                           glm::vec2 size = {100, 100}) {
        // A null parent means the canvas itself, which makes the target a later sibling, and so in
        // front, of what was put there before it.
        GameObject* object =
            MakeRect(name, parent != nullptr ? parent : _canvas->GetRectTransform(), at, size);
        // The image is what a raycast finds; the recorder alone would leave the object invisible
        // to the pointer.
        object->AddComponent<Image>();
        object->AddComponent<Recorder>()->Events = &_events;
        return object;
    }
    Button* MakeButton(const std::string& name, glm::vec2 at, int* clicks) {
        GameObject* object = MakeRect(name, _canvas->GetRectTransform(), at, {100, 100});
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        // Captures the pointer by value, so the counter behind it has to outlive the clicks. This
        // listener is subscribed before the ones a test adds.
        button->OnClick.Subscribe([clicks] { ++*clicks; });
        return button;
    }

    static void MouseTo(glm::vec2 screen) {
        Input::SetMousePosition(screen);
        Frame::Run(kDt);
    }
    // Press and release get a frame each, so the event system sees the button held for one frame.
    // Button 0 is the left one and 1 the right, as the trigger test confirms.
    static void MousePress(int button = 0) {
        Input::PressMouseButton(button);
        Frame::Run(kDt);
    }
    static void MouseRelease(int button = 0) {
        Input::ReleaseMouseButton(button);
        Frame::Run(kDt);
    }
    // Takes three frames: hover, press, release. The pointer is not moved away afterwards, so a
    // second click at the same point brings no new Enter.
    static void Click(glm::vec2 screen) {
        MouseTo(screen);
        MousePress();
        MouseRelease();
    }
    // The parameter type needs its Engine:: qualifier because this function's own name hides it
    // inside the class. Tests can still write TouchPhase::Began, since a name before :: is looked
    // up among types and namespaces only. The touch list is replaced as a whole, so this helper
    // describes a frame with a single finger.
    static void TouchPhase(glm::vec2 screen, Engine::TouchPhase phase, int finger = 0) {
        Input::SetTouches({{finger, screen, {0, 0}, phase}});
        Frame::Run(kDt);
    }
    // The exchange leaves an empty vector behind, so the next expectation starts from nothing.
    std::vector<std::string> TakeEvents() { return std::exchange(_events, {}); }

    Canvas* _canvas = nullptr;
    EventSystem* _system = nullptr;
    std::vector<std::string> _events;
};

using Events = std::vector<std::string>;

TEST_F(UiEventSystem, AClickOrATapOnAButtonRunsEveryListenerOnce) {
    int clicks = 0;
    Button* button = MakeButton("Play", {0, -300}, &clicks);
    int second = 0;
    button->OnClick.Subscribe([&] { ++second; });

    // The button spans x from -50 to 50 and y from -350 to -250, so this point is inside it, off
    // centre.
    Click(Screen({10, -290}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(second, 1);

    // Also inside, 40 left of the centre and 30 below it. The touch is spread over two frames to
    // show that Began alone leaves the count unchanged.
    TouchPhase(Screen({-40, -330}), TouchPhase::Began);
    EXPECT_EQ(clicks, 1) << "a tap clicks when the finger lifts";
    TouchPhase(Screen({-40, -330}), TouchPhase::Ended);
    EXPECT_EQ(clicks, 2);

    Click(Screen({200, 200}));
    EXPECT_EQ(clicks, 2) << "a click beside the button";
}

TEST_F(UiEventSystem, PressOnOneObjectAndReleaseOnAnotherIsNoClick) {
    // A spans x from -250 to -150 and B from 150 to 250, so the drag between them crosses empty
    // canvas.
    GameObject* a = MakeTarget("A", nullptr, {-200, 0});
    MakeTarget("B", nullptr, {200, 0});
    MouseTo(Screen({-200, 0}));
    MousePress();
    MouseTo(Screen({200, 0}));
    MouseRelease();
    // Hover keeps following the pointer while the button is held, which is why A.Exit and B.Enter
    // come before A.Up.
    EXPECT_EQ(TakeEvents(), (Events{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.Up"}))
        << "the release goes to what was pressed; nobody is clicked";

    // The same with a finger, coming back onto A before lifting: that is a click.
    TouchPhase(Screen({-200, 0}), TouchPhase::Began);
    TouchPhase(Screen({200, 0}), TouchPhase::Moved);
    TouchPhase(Screen({-190, 10}), TouchPhase::Moved);
    TouchPhase(Screen({-190, 10}), TouchPhase::Ended);
    // B.Exit comes first because the mouse was left over B and the finger takes over the same
    // pointer. Only the object under the finger at the lift is compared with the pressed one, so
    // the detour over B does not spoil the click. The closing A.Exit follows from the lift: a
    // raised finger hovers over nothing.
    EXPECT_EQ(TakeEvents(), (Events{"B.Exit", "A.Enter", "A.Down", "A.Exit", "B.Enter", "B.Exit", "A.Enter",
                                    "A.Up", "A.Click", "A.Exit"}));
    EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(UiEventSystem, ACanvasGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
    int clicks = 0;
    MakeButton("Behind", {0, 0}, &clicks);
    GameObject* cover = MakeTarget("Cover", nullptr, {0, 0}, {600, 600});  // a later sibling: in front
    auto* group = cover->AddComponent<CanvasGroup>();

    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0) << "the cover catches the click";
    EXPECT_EQ(TakeEvents(), (Events{"Cover.Enter", "Cover.Down", "Cover.Up", "Cover.Click"}));

    // The pointer has not moved, but the next frame's raycast passes the cover and finds the
    // button. The cover therefore gets an Exit and none of the press notifications, while the
    // button, having no recorder, shows up only in the click count.
    group->SetBlocksRaycasts(false);
    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(TakeEvents(), (Events{"Cover.Exit"}));

    // A group higher up switches off its whole subtree, children included.
    group->SetBlocksRaycasts(true);
    // The holder is just 10 by 10 while the cover is 600 by 600, so its group works through the
    // hierarchy and not through its rectangle.
    GameObject* holder = MakeRect("Holder", _canvas->GetRectTransform(), {0, 0}, {10, 10});
    cover->GetTransform().SetParent(&holder->GetTransform(), false);
    // The cover's own group blocks raycasts again at this point, yet the outer group's refusal
    // wins.
    holder->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(_system->RaycastFirst(Screen({0, 0}))->Name(), "Behind");
}

TEST_F(UiEventSystem, HitsGoFrontToBackAcrossSiblingsChildrenAndCanvases) {
    // Back spans 200 each way from the centre, and Front runs from -100 to 200 in x and 150 each
    // way in y, so both lie under the centre point.
    GameObject* back = MakeTarget("Back", nullptr, {0, 0}, {400, 400});
    MakeTarget("BackChild", &RectOf(back), {0, 0}, {50, 50});
    MakeTarget("Front", nullptr, {50, 0}, {300, 300});
    // Hidden, Glass and Off are later siblings than Front and would be hit before it if they
    // counted. They are ruled out in three different ways: an inactive object, an image that is no
    // raycast target, and a disabled image component.
    GameObject* hidden = MakeTarget("Hidden", nullptr, {0, 0});
    hidden->SetActive(false);
    GameObject* glass = MakeTarget("Glass", nullptr, {0, 0});
    glass->GetComponent<Image>()->SetRaycastTarget(false);
    GameObject* off = MakeTarget("Off", nullptr, {0, 0});
    off->GetComponent<Image>()->SetEnabled(false);
    // Made first, but sorted above the main canvas.
    Canvas* popups = MakeCanvas("Popups", 5);
    MakeTarget("Popup", popups->GetRectTransform(), {0, 0}, {20, 20});

    std::vector<RaycastResult> hits;
    _system->RaycastAll(Screen({0, 0}), hits);
    std::vector<std::string> names;
    for (const RaycastResult& hit : hits) {
        names.push_back(hit.Object->Name());
        EXPECT_EQ(hit.Target.Get(), hit.Object->GetComponent<Image>());
    }
    // The order is the reverse of drawing: the canvas with the higher sorting order first, then
    // later siblings before earlier ones, and a child before its parent.
    EXPECT_EQ(names, (std::vector<std::string>{"Popup", "Front", "BackChild", "Back"}));

    // x = -150 is left of Front's edge at -100, so only Back remains. The vector still holds the
    // first call's four hits, so a size of one also shows that RaycastAll replaces the old
    // contents instead of appending.
    _system->RaycastAll(Screen({-150, 150}), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Object.Get(), back);

    // 20 left of the centre misses the popup, which reaches only 10, and still lies within
    // BackChild, which reaches 25.
    EXPECT_EQ(_system->RaycastFirst(Screen({-20, 0}))->Name(), "Front");
    back->GetTransform().SetAsLastSibling();  // now drawn after Front, with its child
    EXPECT_EQ(_system->RaycastFirst(Screen({-20, 0}))->Name(), "BackChild");
    EXPECT_EQ(_system->RaycastFirst(Screen({150, 100}))->Name(), "Back");
}

TEST_F(UiEventSystem, EnterAndExitFollowThePointerAcrossObjectsAndTheirParents) {
    // The bar reaches x = ±300, Left covers -200 to -100 and Right 100 to 200, so the centre
    // belongs to the bar alone.
    GameObject* bar = MakeTarget("Bar", nullptr, {0, 0}, {600, 200});
    MakeTarget("Left", &RectOf(bar), {-150, 0});
    MakeTarget("Right", &RectOf(bar), {150, 0});

    MouseTo(Screen({-150, 0}));
    EXPECT_EQ(TakeEvents(), (Events{"Left.Enter", "Bar.Enter"})) << "nearest first";
    MouseTo(Screen({-140, 10}));
    EXPECT_EQ(TakeEvents(), Events{}) << "still over the same object";
    // Both children share the bar as parent, so the exits stop below it and the enters start below
    // it.
    MouseTo(Screen({150, 0}));
    EXPECT_EQ(TakeEvents(), (Events{"Left.Exit", "Right.Enter"})) << "the bar stays entered";
    // Leaving a child for its own parent is no Enter for the parent, which has been entered since
    // the first move.
    MouseTo(Screen({0, 0}));
    EXPECT_EQ(TakeEvents(), (Events{"Right.Exit"}));
    MouseTo(Screen({0, 500}));
    EXPECT_EQ(TakeEvents(), (Events{"Bar.Exit"}));
    EXPECT_EQ(_system->HoveredObject(), nullptr);
}

TEST_F(UiEventSystem, APressOnALabelReachesTheButtonItBelongsTo) {
    int clicks = 0;
    Button* button = MakeButton("Restart", {0, 0}, &clicks);
    GameObject* caption = MakeRect("Caption", &button->GetTransform(), {0, 0}, {80, 40});
    caption->AddComponent<TextLabel>()->SetText("Restart");
    // Makes sure the label really is in front. If the button's image took the hit, the click below
    // would succeed without going through the label.
    ASSERT_EQ(_system->RaycastFirst(Screen({0, 0})), caption);

    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystem, OnlyAnInteractableEnabledButtonClicksAndOnlyWithTheLeftButton) {
    int clicks = 0;
    Button* button = MakeButton("Next", {0, 0}, &clicks);
    // The three clicks that follow meet one obstacle each: the button's own flag, its enabled
    // state, then a group. Each is lifted before the next is set, so no obstacle hides behind
    // another.
    button->SetInteractable(false);
    Click(Screen({0, 0}));
    button->SetInteractable(true);
    button->SetEnabled(false);
    Click(Screen({0, 0}));
    button->SetEnabled(true);
    auto* group = button->GetGameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    // IsInteractable takes the group into account, while Interactable reports just the button's
    // own flag, which was set back to true.
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(button->Interactable());

    group->SetInteractable(true);
    // No move is needed, as the last click left the pointer over the button.
    MousePress(1);
    MouseRelease(1);
    EXPECT_EQ(clicks, 0) << "the right button";
    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystem, AButtonTintsItsImageByItsState) {
    int clicks = 0;
    Button* button = MakeButton("Tinted", {0, 0}, &clicks);
    auto* image = button->GetComponent<Image>();
    // A default-constructed block holds the colours of a button whose own were not changed, so the
    // expectations do not repeat numbers.
    const Button::ColorBlock colors;
    EXPECT_EQ(image->Tint(), colors.Normal);
    MouseTo(Screen({0, 0}));
    EXPECT_EQ(image->Tint(), colors.Highlighted);
    MousePress();
    EXPECT_EQ(image->Tint(), colors.Pressed);
    MouseTo(Screen({0, 300}));
    EXPECT_EQ(image->Tint(), colors.Normal) << "held, but the pointer left";
    MouseRelease();
    button->GetGameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    // The group was added after the last frame, so one more runs before the tint is read.
    Frame::Run(kDt);
    EXPECT_EQ(image->Tint(), colors.Disabled);
    image->SetColor({1, 0, 0, 1});
    // The drawn colour is the image's colour times the tint. Pure red leaves the tint's red and
    // alpha and zeroes green and blue, so setting the colour does not discard the state tint.
    EXPECT_EQ(image->DrawColor(), Color(colors.Disabled.r, 0, 0, colors.Disabled.a));
}

TEST_F(UiEventSystem, EventTriggerEntriesReceiveThePointerData) {
    GameObject* pad = MakeRect("Pad", _canvas->GetRectTransform(), {0, 0}, {200, 200});
    pad->AddComponent<Image>();
    auto* trigger = pad->AddComponent<EventTrigger>();
    std::vector<PointerEventData> downs;
    std::vector<std::string> seen;
    // The data is copied into downs, so both presses can be examined after later frames have moved
    // the pointer on.
    trigger->AddEntry(EventTriggerType::PointerDown).Callback.Subscribe([&](const PointerEventData& data) {
        downs.push_back(data);
    });
    for (EventTriggerType type : {EventTriggerType::PointerEnter, EventTriggerType::PointerUp,
                                  EventTriggerType::PointerClick, EventTriggerType::PointerExit}) {
        // The type is captured by value because the loop variable is gone when the callback runs;
        // seen outlives the loop and is taken by reference.
        trigger->AddEntry(type).Callback.Subscribe([&seen, type](const PointerEventData&) {
            seen.push_back(std::to_string(static_cast<int>(type)));
        });
    }
    // Index 2 follows from the order of adding: down, enter, up, click, exit.
    EXPECT_EQ(trigger->FindEntry(EventTriggerType::PointerUp), trigger->Triggers()[2].get());

    MouseTo(Screen({30, 40}));
    MousePress(1);
    MouseRelease(1);
    TouchPhase(Screen({-10, -20}), TouchPhase::Began, 7);
    TouchPhase(Screen({-10, -20}), TouchPhase::Canceled, 7);
    // Asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].Button, PointerEventData::InputButton::Right);
    // A mouse press carries a negative id, -2 for the right button, while a finger keeps the id it
    // was given, here 7.
    EXPECT_EQ(downs[0].PointerId, -2);
    ExpectNear(downs[0].PressPosition, Screen({30, 40}));
    EXPECT_EQ(downs[0].PointerPress.Get(), pad);
    EXPECT_EQ(downs[1].PointerId, 7);
    EXPECT_EQ(downs[1].Button, PointerEventData::InputButton::Left);
    ExpectNear(downs[1].Position, Screen({-10, -20}));
    // Enter, up and click for the mouse; the finger lands on what the mouse already hovers (one
    // pointer, no second enter), is cancelled (up, no click) and lifts (exit).
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "3", "4", "3", "1"}));
}

TEST_F(UiEventSystem, OnlyTheFirstFingerIsFollowed) {
    int clicks = 0;
    MakeButton("Left", {-200, 0}, &clicks);
    int rightClicks = 0;
    MakeButton("Right", {200, 0}, &rightClicks);
    Input::SetTouches({{3, Screen({-200, 0}), {0, 0}, TouchPhase::Began}});
    Frame::Run(kDt);
    // Finger 3 has to stay in the list although it does not move, because dropping it would count
    // as vanishing, the case tested at the end.
    Input::SetTouches({{3, Screen({-200, 0}), {0, 0}, TouchPhase::Stationary},
                       {4, Screen({200, 0}), {0, 0}, TouchPhase::Began}});
    Frame::Run(kDt);
    Input::SetTouches({{3, Screen({-200, 0}), {0, 0}, TouchPhase::Stationary},
                       {4, Screen({200, 0}), {0, 0}, TouchPhase::Ended}});
    Frame::Run(kDt);
    EXPECT_EQ(rightClicks, 0) << "a second finger does not tap";
    Input::SetTouches({{3, Screen({-200, 0}), {0, 0}, TouchPhase::Ended}});
    Frame::Run(kDt);
    EXPECT_EQ(clicks, 1);

    // A followed finger that vanishes without ending lets go without clicking.
    Input::SetTouches({{5, Screen({-200, 0}), {0, 0}, TouchPhase::Began}});
    Frame::Run(kDt);
    Input::SetTouches({});
    Frame::Run(kDt);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystem, HandlersMayCloseWhatTheyAreOn) {
    GameObject* window = MakeRect("Window", _canvas->GetRectTransform(), {0, 0}, {500, 500});
    int clicks = 0;
    Button* close = MakeButton("Close", {0, 0}, &clicks);
    // The button keeps its local offset of zero, and the window is centred too, so it stays where
    // the click below lands.
    close->GetTransform().SetParent(&window->GetTransform(), false);
    close->OnClick.Subscribe([window] { window->SetActive(false); });
    // Counts clicks on Remove, not destructions.
    int destroyed = 0;
    Button* remove = MakeButton("Remove", {0, 400}, &destroyed);
    remove->OnClick.Subscribe([remove] { Scene::Destroy(&remove->GetGameObject()); });

    Click(Screen({0, 0}));
    EXPECT_FALSE(window->ActiveSelf());
    // The window has no image and could not be hit itself; the null result shows that Close went
    // inactive along with its parent.
    EXPECT_EQ(_system->RaycastFirst(Screen({0, 0})), nullptr);
    Click(Screen({0, 400}));
    EXPECT_EQ(destroyed, 1);
    // Repeats the click where the destroyed button was, to show that neither the hover nor the
    // press left over from it leads to another call.
    Click(Screen({0, 400}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine::Testing
