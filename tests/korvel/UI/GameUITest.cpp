/*
 * Checks the static registry through which UI elements are found, made from templates,
 * initialised, updated and destroyed. Adding a GameUI to the root collects the elements beneath it
 * and hides the windows; Init then initialises them, and Get, GetBeforeInit and Load can bring in
 * more from templates. Tests therefore write their template files and set window fields first,
 * then call Collect, and then Init if they need it. Leaving out a step is how they reach the
 * states before Init, without a template or without a shared animation setup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "korvel/Localization/Localization.h"
#include "korvel/UI/Animations/RotationGuiAnim.h"
#include "korvel/UI/Animations/ScaleGuiAnim.h"
#include "korvel/UI/GameUI.h"
#include "tests/korvel/UiFixture.h"

namespace UiTests {
namespace {

using Korvel::UI::BaseUI;
using Korvel::UI::BaseWindow;
using Korvel::UI::GameUI;
using Korvel::UI::GUIState;
using Korvel::UI::HUDOverlayContainer;
using Korvel::UI::Animations::ScaleGuiAnim;

// Only ever made from its template.
class LoadedWindow final : public TestWindow {
  public:
    std::string_view TypeName() const override { return "LoadedWindow"; }
};

// The component type is the name under which SetUp registers the class; that string is the only
// link between the template and LoadedWindow.
constexpr const char* kLoadedTemplate = R"({"$type": "Template", "root": {"name": "Loaded",
    "transform": {"type": "RectTransform"}, "components": [{"type": "LoadedWindow"}]}})";
constexpr const char* kOverlayTemplate = R"({"$type": "Template", "root": {"name": "Overlay",
    "transform": {"type": "RectTransform"},
    "components": [{"type": "HUDOverlayContainer", "fields": {"_addToOpenedStack": false}}]}})";

// The UI root with two windows, A (a TestWindow with a "Window" child) and B (an OtherWindow, which
// is a TestWindow too), and the HUD overlay, collected by a GameUI added last.
class GameUITest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::ComponentRegistry::Register<LoadedWindow>("LoadedWindow");
        _root = MakeUiRoot();
        _a = MakeWindow("A", &_root->GetTransform(), {.Inner = true});
        _b = MakeWindow<OtherWindow>("B", &_root->GetTransform(), {});
    }
    // Kept apart from SetUp so that a test can first write templates or set fields, or leave the
    // overlay out to have it made from a template.
    void Collect(bool withOverlay = true) {
        if (withOverlay) {
            _overlay = MakeWindow<HUDOverlayContainer>("Overlay", &_root->GetTransform(), {.Stacked = false});
        }
        _setup = _root->AddComponent<ScaleGuiAnim>();
        _setup->DurationShow = 0.3f;
        // Has to come last, since adding it is what collects the windows and the animation setup.
        _root->AddComponent<GameUI>();
    }

    Engine::GameObject* _root = nullptr;
    TestWindow* _a = nullptr;
    OtherWindow* _b = nullptr;
    HUDOverlayContainer* _overlay = nullptr;
    ScaleGuiAnim* _setup = nullptr;
};

TEST_F(GameUITest, CollectingHidesEveryWindowAndKeepsSceneOrder) {
    Collect();
    EXPECT_EQ(GameUI::Root(), &_root->GetTransform());
    EXPECT_FALSE(_a->GetGameObject().ActiveSelf());
    EXPECT_FALSE(_b->GetGameObject().ActiveSelf());
    // An OtherWindow is a TestWindow too, so asking for the base type returns both, in scene
    // order, while the derived type returns only B.
    EXPECT_EQ(GameUI::GetAll<TestWindow>(), (std::vector<TestWindow*>{_a, _b}));
    EXPECT_EQ(GameUI::GetAll<OtherWindow>(), (std::vector<OtherWindow*>{_b}));
    EXPECT_EQ(GameUI::GetCustomGuiAnimSetup<ScaleGuiAnim>(), _setup);
    EXPECT_EQ(GameUI::GetCustomGuiAnimSetup<Korvel::UI::Animations::RotationGuiAnim>(), nullptr);
}

TEST_F(GameUITest, GetFindsByTypeOrBaseTypeAndKeepsTheAnswer) {
    Collect();
    EXPECT_EQ(GameUI::Get<OtherWindow>(), _b);
    EXPECT_EQ(GameUI::Get<TestWindow>(), _a) << "the first in scene order that is one";
    EXPECT_EQ(GameUI::Get<BaseWindow>(), _a);
    // Asked again after lookups of a derived and a base type, which must not have changed the
    // answer for this one.
    EXPECT_EQ(GameUI::Get<TestWindow>(), _a);
    EXPECT_TRUE(_a->IsNotInitialized()) << "Get does not initialise before Init";
}

TEST_F(GameUITest, InitInitialisesEveryWindowOnceAndSkipsThoseAlreadyDone) {
    Collect();
    BaseWindow* early = GameUI::GetBeforeInit<OtherWindow>();
    EXPECT_EQ(early, _b);
    _b->Init();  // the loading window initialises itself and opens before the registry's Init
    _b->Open();
    Engine::LogCapture log;
    GameUI::Init();
    // The second call must do nothing. Had either call initialised a window again, the log would
    // hold an "already initialized" message, which is checked below.
    GameUI::Init();
    EXPECT_TRUE(GameUI::IsInitialized());
    EXPECT_TRUE(_a->IsClosed());
    EXPECT_TRUE(_b->IsOpened());
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "already initialized"), 0);
}

TEST_F(GameUITest, AWindowWithAWindowChildGetsACopyOfTheSharedPop) {
    Collect();
    GameUI::Init();
    auto* pop = _a->GetGameObject().GetComponent<ScaleGuiAnim>();
    ASSERT_NE(pop, nullptr);
    EXPECT_FLOAT_EQ(pop->DurationShow, 0.3f);
    // The copy takes over the curve as well as the duration, so settings made once on the root
    // reach the window.
    EXPECT_EQ(pop->CurveShow, _setup->CurveShow);
    EXPECT_EQ(_b->GetGameObject().GetComponent<ScaleGuiAnim>(), nullptr) << "B has no child named Window";

    int opened = 0;
    _a->Opened.Subscribe([&] { ++opened; });
    _a->Open();
    EXPECT_EQ(_a->State(), GUIState::Opened) << "the logical state changes at once";
    Engine::Transform* inner = _a->GetTransform().Find(BaseWindow::INNER_WINDOW);
    EXPECT_FLOAT_EQ(inner->LocalScale().x, 0.5f) << "the child pops, not the window";
    // 0.25 s is still inside the 0.3 s show, and the next 0.1 s brings the total to 0.35 s, just
    // past its end.
    StepFor(0.25f);
    EXPECT_EQ(opened, 0);
    StepFor(0.1f);
    EXPECT_EQ(opened, 1) << "Opened follows the animation";
}

TEST_F(GameUITest, WithoutASharedSetupTheWindowPopsWithTheDefaultOne) {
    // GameUI is added directly instead of through Collect, so the root has no ScaleGuiAnim to copy
    // from. The window still gets one, and a single warning is logged.
    _root->AddComponent<GameUI>();
    Engine::LogCapture log;
    GameUI::Init();
    EXPECT_NE(_a->GetGameObject().GetComponent<ScaleGuiAnim>(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no ScaleGuiAnim setup"), 1);
}

TEST_F(GameUITest, ATypeNotInTheSceneComesFromItsTemplateOnce) {
    Write("Templates/Loaded", kLoadedTemplate);
    WritePrefabs({"Templates/Loaded"});
    Collect();
    GameUI::Init();

    auto* loaded = GameUI::Get<LoadedWindow>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTransform().Parent(), &_root->GetTransform());
    EXPECT_TRUE(loaded->IsClosed()) << "initialised, and so hidden";
    EXPECT_FALSE(loaded->GetGameObject().ActiveSelf());
    // The first Get made the window and registered it, so the second must return the same one
    // without using the template again.
    EXPECT_EQ(GameUI::Get<LoadedWindow>(), loaded);
    EXPECT_EQ(GameUI::GetAll<LoadedWindow>().size(), 1u);

    loaded->Open();
    _a->Open();
    // Only windows found when GameUI was added are closed here. A is one of them; the loaded
    // window came later and stays open.
    _root->GetComponent<GameUI>()->CloseAllWindows();
    EXPECT_TRUE(_a->IsClosed());
    EXPECT_TRUE(loaded->IsOpened()) << "a window made by Get is no collected window";
}

TEST_F(GameUITest, NoElementAndNoTemplateGivesNothingAndRegistersNothing) {
    Collect();
    EXPECT_EQ(GameUI::Get<LoadedWindow>(), nullptr);
    EXPECT_EQ(GameUI::GetBeforeInit<LoadedWindow>(), nullptr);
    EXPECT_EQ(GameUI::Load<LoadedWindow>(GameUI::Root()), nullptr);
    // Three failed requests must not leave a null entry behind in the registry.
    EXPECT_TRUE(GameUI::GetAll<LoadedWindow>().empty());
}

TEST_F(GameUITest, AWindowNeededBeforeInitComesActiveAndIsInitialisedByInit) {
    Write("Templates/Loaded", kLoadedTemplate);
    WritePrefabs({"Templates/Loaded"});
    Collect();
    // Unlike Get after Init, this hands over a window that is visible and not yet initialised.
    auto* loading = GameUI::GetBeforeInit<LoadedWindow>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->GetGameObject().ActiveSelf());
    EXPECT_TRUE(loading->IsNotInitialized());
    // The window is remembered, so a second request does not make another one, although GetAll
    // does not list it yet.
    EXPECT_EQ(GameUI::GetBeforeInit<LoadedWindow>(), loading);
    EXPECT_TRUE(GameUI::GetAll<LoadedWindow>().empty()) << "not registered as an element yet";

    // Init also has to pick up windows that were made early, and initialising this one closes it.
    GameUI::Init();
    EXPECT_TRUE(loading->IsClosed());
}

TEST_F(GameUITest, LoadMakesANewElementEachTimeAndGetKeepsTheFirst) {
    Write("Templates/Loaded", kLoadedTemplate);
    WritePrefabs({"Templates/Loaded"});
    Collect();
    GameUI::Init();
    auto* first = GameUI::Load<LoadedWindow>(&_a->GetTransform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), &_a->GetTransform());
    EXPECT_TRUE(first->IsClosed());

    Engine::LogCapture log;
    auto* second = GameUI::Load<LoadedWindow>(GameUI::Root());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // A second element of the same type is reported as an error but still made and listed: Get
    // keeps returning the first, while GetAll returns both.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "registered already"), 1);
    EXPECT_EQ(GameUI::Get<LoadedWindow>(), first);
    EXPECT_EQ(GameUI::GetAll<LoadedWindow>().size(), 2u);
}

TEST_F(GameUITest, TheOverlayComesFromItsTemplateWhenTheFirstWindowAsksForIt) {
    Write("Templates/Overlay", kOverlayTemplate);
    WritePrefabs({"Templates/Overlay"});
    Collect(false);
    // Nothing here asks for the overlay by name; initialising the windows does.
    GameUI::Init();

    const std::vector<HUDOverlayContainer*> overlays = GameUI::GetAll<HUDOverlayContainer>();
    // An assertion that ends the test, because the next line reads the first entry.
    ASSERT_EQ(overlays.size(), 1u) << "made once, though its own initialisation asks for it too";
    HUDOverlayContainer* overlay = overlays[0];
    EXPECT_TRUE(overlay->GetGameObject().ActiveSelf()) << "visible without being opened";
    EXPECT_TRUE(overlay->IsClosed());
    EXPECT_EQ(_a->HudOverlayTransform(), &overlay->GetTransform());
    EXPECT_EQ(_b->HudOverlayTransform(), &overlay->GetTransform());
    EXPECT_TRUE(BaseWindow::GetOpenedWindows().empty());
}

TEST_F(GameUITest, DestroyClosesUnregistersAndRemovesTheElement) {
    Collect();
    GameUI::Init();
    // Makes the registry remember B as its answer for this type. Destroy must drop that answer
    // too, or the later Get would return a window that is being destroyed.
    GameUI::Get<OtherWindow>();
    _b->Open();
    int closed = 0;
    _b->Closed.Subscribe([&] { ++closed; });
    // A Ref turns false once its object is gone, which the raw pointer _b cannot show.
    Engine::Ref<OtherWindow> b(_b);

    GameUI::Destroy<OtherWindow>();
    // The window is closed and taken off the registry within Destroy, while the object itself
    // lives on until the frame ends.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(BaseWindow::GetOpenedWindows().empty());
    // No template was written, so Get cannot make a replacement and has to return null.
    EXPECT_EQ(GameUI::Get<OtherWindow>(), nullptr);
    EXPECT_EQ(GameUI::GetAll<TestWindow>(), (std::vector<TestWindow*>{_a}));
    Step();
    EXPECT_FALSE(b) << "gone at the end of the frame";
    GameUI::Destroy<OtherWindow>();  // nothing left of that type: nothing happens
}

TEST_F(GameUITest, UpdatableWindowsAreUpdatedWhileOpenInOpeningOrder) {
    SetFields(*_a, R"({"_updatable": true})");
    SetFields(*_b, R"({"_updatable": true})");
    Collect();
    GameUI::Init();
    BaseWindow::SetForceWindowAnims(true);
    // B is opened first although A comes first in the scene, so an update pass goes B, A.
    _b->Open();
    _a->Open();
    GameUI::UpdateMe(kDt);
    EXPECT_EQ(_a->Updates, 1);
    EXPECT_EQ(_b->Updates, 1);

    // B, first in the list, closes itself while updated: A moves into its place and waits a frame.
    _b->OnUpdate = [this] { _b->Close(); };
    GameUI::UpdateMe(kDt);
    EXPECT_EQ(_b->Updates, 2);
    // The list was B, A. After B at index 0 removes itself, A sits at index 0 while the pass moves
    // on to index 1, which is past the end, so A stays at 1 until the next pass.
    EXPECT_EQ(_a->Updates, 1);
    GameUI::UpdateMe(kDt);
    EXPECT_EQ(_b->Updates, 2) << "closed: no longer updated";
    EXPECT_EQ(_a->Updates, 2);
}

TEST_F(GameUITest, AWindowOpenedDuringThePassIsUpdatedInIt) {
    SetFields(*_a, R"({"_updatable": true})");
    SetFields(*_b, R"({"_updatable": true})");
    Collect();
    GameUI::Init();
    BaseWindow::SetForceWindowAnims(true);
    _a->Open();
    _a->OnUpdate = [this] {
        // Without this check, later updates would open B again and log warnings.
        if (!_b->IsOpened()) {
            _b->Open();
        }
    };
    // The list grows from A to A, B while the pass is running, so the pass has to go by the
    // current length and not by the one it started with.
    GameUI::UpdateMe(kDt);
    EXPECT_EQ(_b->Updates, 1);
}

TEST_F(GameUITest, CloseAllWindowsLeavesClosedAndUninitialisedWindowsAlone) {
    Collect();
    int closes = 0;
    // Subscribed before Init so that closing uninitialised windows would be noticed too.
    BaseWindow::WindowClosedEvent.Subscribe([&](BaseUI&) { ++closes; });
    _root->GetComponent<GameUI>()->CloseAllWindows();
    EXPECT_EQ(closes, 0) << "nothing is initialised yet";
    GameUI::Init();
    BaseWindow::SetForceWindowAnims(true);
    _b->Open();
    _root->GetComponent<GameUI>()->CloseAllWindows();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(_a->Resets, 0) << "A was closed already";
    EXPECT_EQ(_b->Resets, 1);
}

TEST_F(GameUITest, ALanguageChangeReachesTheButtonsOfEveryWindowOpenOrNot) {
    Write("LocalizationsContainer", R"({"$type": "LocalizationsContainer", "Localization": [
        {"Token": "next_level", "Translations": ["Дальше", "Next"]}]})");
    // The button's _text field refers to id 3, the TextLabel below it, so the reference must be
    // resolved when the template is instantiated. The token matches the entry written above, whose
    // translations list Russian first and English second.
    Write("Templates/Loaded", R"({"$type": "Template", "root": {"name": "Loaded", "id": 1,
        "transform": {"type": "RectTransform"}, "components": [{"type": "LoadedWindow"}],
        "children": [{"name": "Next", "id": 2, "transform": {"type": "RectTransform"},
            "components": [{"type": "Image"}, {"type": "Button"},
                           {"type": "BaseButton", "fields": {"_text": {"ref": 3}, "_localizationToken": "next_level"}}],
            "children": [{"name": "Text", "id": 3, "transform": {"type": "RectTransform"},
                          "components": [{"type": "TextLabel"}]}]}]}})");
    WritePrefabs({"Templates/Loaded"});
    Collect();
    using Korvel::Localization::Language;
    using Korvel::Localization::Localization;
    // Set before the window exists, so its first localisation already uses English.
    Localization::ApplyLanguage(Language::En);
    // This subscription is what carries a language change to the windows; ApplyLanguage itself is
    // only asked to change the language.
    Localization::LanguageChangedEvent.Subscribe(&GameUI::UpdateLocalization);  // as the loader does
    GameUI::Init();

    auto* loaded = GameUI::Get<LoadedWindow>();
    ASSERT_NE(loaded, nullptr);
    // The loaded window is closed and hidden, so inactive objects have to be searched as well.
    auto* button = loaded->GetGameObject().GetComponentInChildren<Korvel::UI::BaseButton>(true);
    EXPECT_EQ(button->Text(), "Next") << "localised when the window was initialised";
    Localization::ApplyLanguage(Language::Ru);
    EXPECT_EQ(button->Text(), "Дальше") << "the window is closed, and still follows";
}

TEST_F(GameUITest, TheRegistryIsForgottenWithItsRoot) {
    Collect();
    GameUI::Init();
    Engine::Scene::Destroy(_root);
    // The root goes at the end of the frame. The registry is static and outlives it, so it has to
    // drop its pointers and its initialised state then, or the next root would start with
    // leftovers.
    Step();
    EXPECT_EQ(GameUI::Root(), nullptr);
    EXPECT_FALSE(GameUI::IsInitialized());
    EXPECT_TRUE(GameUI::GetAll<BaseUI>().empty());
}

}  // namespace
}  // namespace UiTests
