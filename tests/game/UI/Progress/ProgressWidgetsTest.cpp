/*
 * Tests the widgets that draw a progress or a number parameter: a slider with a percentage, a
 * radial fill, and two text labels. The fixture writes a JSON template to a temporary folder,
 * loads and instantiates it, and gives the tests short readers for what each widget shows. Tests
 * bind a model object to the widgets, change the model directly, and read the result back at once.
 * Redraws arrive through subscriptions to the model and to the static language event, so the tests
 * also cover rebinding, refused nulls, and unsubscribing when widgets are destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/Instantiate.h"
#include "engine/UI/FakeFontMetrics.h"
#include "engine/UI/FontMetrics.h"
#include "engine/UI/Image.h"
#include "engine/UI/Slider.h"
#include "engine/UI/TextLabel.h"
#include "game/GameTypes.h"
#include "game/Model/Numbers/BigNumber.h"
#include "game/Model/Numbers/GameParam.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/UI/Progress/CircleProgressUI.h"
#include "game/UI/Progress/SliderProgressUI.h"
#include "game/UI/Progress/TextParamUI.h"
#include "game/UI/Progress/TextProgressUI.h"
#include "korvel/Localization/Localization.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Game::Enums::GameParamType;
using Game::Model::Numbers::BigNumber;
using Game::Model::Numbers::GameParam;
using Game::Model::Numbers::GameProgress;
using Game::Model::Numbers::Progress;
using Game::UI::Progress::CircleProgressUI;
using Game::UI::Progress::SliderProgressUI;
using Game::UI::Progress::TextParamUI;
using Game::UI::Progress::TextProgressUI;

// One of each widget, made from a template as the screens make them: a bar with a percentage label,
// a radial fill, a "current / target" label and a number label.
constexpr const char* kWidgets = R"({"$type": "Template", "root": {"name": "Widgets",
  "transform": {"type": "RectTransform"},
  "children": [
    {"name": "Bar", "id": 1, "transform": {"type": "RectTransform", "sizeDelta": {"x": 400, "y": 40}},
     "components": [{"type": "Slider", "fields": {"_fillRect": {"ref": 2}}},
                    {"type": "SliderProgressUI", "fields": {"_slider": {"ref": 1}, "_text": {"ref": 3}}}],
     "children": [{"name": "Fill", "id": 2, "transform": {"type": "RectTransform"}},
                  {"name": "Percent", "id": 3, "transform": {"type": "RectTransform"},
                   "components": [{"type": "TextLabel"}]}]},
    {"name": "Circle", "id": 4, "transform": {"type": "RectTransform"},
     "components": [{"type": "Image", "fields": {"_type": 2, "_fillAmount": 0.7}},
                    {"type": "CircleProgressUI", "fields": {"_fill": {"ref": 4}}}]},
    {"name": "Count", "id": 5, "transform": {"type": "RectTransform"},
     "components": [{"type": "TextLabel", "fields": {"_text": "?"}},
                    {"type": "TextProgressUI", "fields": {"_text": {"ref": 5}}}]},
    {"name": "Coins", "id": 6, "transform": {"type": "RectTransform"},
     "components": [{"type": "TextLabel", "fields": {"_text": "?"}},
                    {"type": "TextParamUI", "fields": {"_text": {"ref": 6}}}]}
  ]}})";

// SetUp points global state (active font metrics, assets path, localization, the active scene) at
// this test's own objects, and TearDown puts it back. A new global touched in one needs its
// counterpart in the other, or it leaks into later tests.
class ProgressWidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The template names its components by type string, so the types are registered before
        // anything is instantiated.
        Game::RegisterTypes();
        Korvel::Localization::Localization::Reset();  // no listeners left by other tests
        Engine::FontMetrics::SetActive(&_font);
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before LoadTemplate reads it.
        std::ofstream(_folder / "Widgets.json") << kWidgets;
        Engine::GameObject* source = Engine::Resources::LoadTemplate("Widgets");
        ASSERT_NE(source, nullptr);
        _widgets = Engine::Instantiate(*source, nullptr);
        ASSERT_NE(_widgets, nullptr);
    }
    void TearDown() override {
        // The scene's objects go first, while the font metrics and loaded templates they may use
        // are still in place.
        Engine::Scene::Active().Clear();
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
        Engine::FontMetrics::SetActive(nullptr);
        Korvel::Localization::Localization::Reset();
    }

    // Finds the widget by type, which is unambiguous because the template holds one of each. The
    // result is dereferenced unchecked, so this must not be called once _widgets is null.
    template <class T>
    T& Widget() const {
        return *_widgets->GetComponentInChildren<T>();
    }
    // The path is relative to the template's root and goes through child names, as in
    // "Bar/Percent". A wrong path dereferences null instead of failing an expectation.
    template <class T>
    T& Part(const char* path) const {
        return *_widgets->GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }
    Engine::Slider& Bar() const { return Part<Engine::Slider>("Bar"); }
    std::string Percent() const { return Part<Engine::TextLabel>("Bar/Percent").Text(); }
    float Circle() const { return Part<Engine::Image>("Circle").FillAmount(); }
    std::string Count() const { return Part<Engine::TextLabel>("Count").Text(); }
    std::string Coins() const { return Part<Engine::TextLabel>("Coins").Text(); }

    // A level progress of `current` out of `target`, not looped.
    static std::shared_ptr<GameProgress> Made(double current, double target) {
        // The current value comes before the target here: Made(1, 4) reads as "1 / 4" and 25%.
        return std::make_shared<GameProgress>(GameParamType::LevelProgress,
                                              std::make_shared<BigNumber>(current),
                                              std::make_shared<BigNumber>(target), false);
    }
    // Binds the same progress to the bar, the circle and the count.
    void BindAll(const std::shared_ptr<Progress>& progress) {
        Widget<SliderProgressUI>().SetProgress(progress);
        Widget<CircleProgressUI>().SetProgress(progress);
        Widget<TextProgressUI>().SetProgress(progress);
    }

    // FontMetrics is given this member's address, so TearDown must deactivate it before the
    // fixture is destroyed.
    Engine::FakeFontMetrics _font;
    Testing::TempDir _folder;
    std::string _previousAssets;
    // Points into the active scene and is not owned here. A test that destroys the widgets sets it
    // back to null.
    Engine::GameObject* _widgets = nullptr;
};

TEST_F(ProgressWidgetsTest, BoundWidgetsShowTheProgressAndRedrawWithinEveryChange) {
    const auto progress = Made(1, 4);
    // Binding alone must draw: the circle's fill is 0.7 in the template and has to read 0.25 with
    // no change made and no frame run.
    BindAll(progress);
    EXPECT_FLOAT_EQ(Bar().Value(), 0.25f);
    EXPECT_EQ(Percent(), "25%");
    EXPECT_FLOAT_EQ(Circle(), 0.25f);
    EXPECT_EQ(Count(), "1 / 4");
    EXPECT_EQ(Widget<SliderProgressUI>().ParamType(), GameParamType::LevelProgress);

    // No frame runs between the change and the checks, so a redraw put off to the next update
    // would fail here.
    progress->Change(1, true);
    EXPECT_FLOAT_EQ(Bar().Value(), 0.5f) << "redrawn inside the change";
    EXPECT_EQ(Percent(), "50%");
    EXPECT_FLOAT_EQ(Circle(), 0.5f);
    EXPECT_EQ(Count(), "2 / 4");

    progress->SetTargetValue(3);  // the level flow sets the goal count as a level starts
    EXPECT_EQ(Count(), "2 / 3");
    // The percentage is not rounded for display; 2 of 3 shows its full run of digits.
    EXPECT_EQ(Percent(), "66.66666666666666%") << "the share in its shortest exact form";

    progress->Change(1, true);
    EXPECT_FLOAT_EQ(Bar().Value(), 1.0f);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_EQ(Count(), "3 / 3");
}

TEST_F(ProgressWidgetsTest, UnboundWidgetsShowNothingDoneAndTheCountRedrawsOnALanguageChange) {
    LogCapture log;
    // The null is refused with a log line and draws nothing, so the template's "?" stays. The
    // language event still reaches the unbound widget, which then draws "0 / 0".
    Widget<TextProgressUI>().SetProgress(nullptr);
    EXPECT_EQ(Count(), "?") << "nothing to draw yet";
    Korvel::Localization::Localization::LanguageChangedEvent.Raise();
    EXPECT_EQ(Count(), "0 / 0");
    EXPECT_EQ(log.Count(LogLevel::Info, "Cannot set null progress"), 1);

    const auto progress = Made(0, 5);
    Widget<TextProgressUI>().SetProgress(progress);
    EXPECT_EQ(Count(), "0 / 5");
    // Overwriting the label by hand makes the redraw visible, since the progress itself has not
    // changed and "0 / 5" would otherwise prove nothing.
    Part<Engine::TextLabel>("Count").SetText("stale");
    Korvel::Localization::Localization::LanguageChangedEvent.Raise();
    EXPECT_EQ(Count(), "0 / 5");
}

TEST_F(ProgressWidgetsTest, ANullProgressIsRefusedAndTheOldBindingStays) {
    const auto progress = Made(1, 4);
    BindAll(progress);
    LogCapture log;
    BindAll(nullptr);
    // One line from each of the three widgets.
    EXPECT_EQ(log.Count(LogLevel::Info, "Cannot set null progress"), 3);
    // The widgets must still listen to the old progress: 1 + 2 = 3 of 4, so 0.75.
    progress->Change(2, true);
    EXPECT_FLOAT_EQ(Bar().Value(), 0.75f);
    EXPECT_FLOAT_EQ(Circle(), 0.75f);
    EXPECT_EQ(Count(), "3 / 4");
}

TEST_F(ProgressWidgetsTest, ABindingReplacesTheOneBeforeAndDestroyStopsTheRedraws) {
    const auto first = Made(1, 4);
    const auto second = Made(1, 2);
    BindAll(first);
    BindAll(second);
    // The first progress is now at 3 of 4. A leftover subscription that drew it would show 0.75
    // and "3 / 4" instead of the second one's 0.5 and "1 / 2".
    first->Change(2, true);
    EXPECT_FLOAT_EQ(Bar().Value(), 0.5f) << "the bar shows the progress bound last";
    EXPECT_EQ(Count(), "1 / 2");

    // Destroy is called on the components alone, so the slider, image and label they drew to
    // remain and can still be read. The second progress then reaches 2 of 2, yet they keep showing
    // 1 of 2.
    Widget<SliderProgressUI>().Destroy();
    Widget<CircleProgressUI>().Destroy();
    Widget<TextProgressUI>().Destroy();
    second->Change(1, true);
    EXPECT_FLOAT_EQ(Bar().Value(), 0.5f);
    EXPECT_FLOAT_EQ(Circle(), 0.5f);
    EXPECT_EQ(Count(), "1 / 2");
    Korvel::Localization::Localization::LanguageChangedEvent.Raise();
    EXPECT_EQ(Count(), "1 / 2");
}

// The progress and the parameter outlive the widgets here, so their later notifications would
// reach a widget that had not unsubscribed.
TEST_F(ProgressWidgetsTest, WidgetsThatAreGoneAreNeverCalledByTheirNumbers) {
    const auto progress = Made(1, 4);
    auto param = std::make_shared<GameParam>(GameParamType::Soft, 3.0);
    BindAll(progress);
    Widget<TextParamUI>().SetParam(param);
    // Destruction is deferred, so a frame has to run before the model objects are changed.
    Engine::Scene::Destroy(_widgets);
    Engine::Frame::Run(1.0f / 60.0f);  // the widgets are removed at the end of the frame
    _widgets = nullptr;

    // Under the sanitizers a widget still listening would be a use after free here.
    progress->Change(1, true);
    param->SetValue(4.0);
    param->SetLevel(2);
    Korvel::Localization::Localization::LanguageChangedEvent.Raise();
    // Holds only because SetUp reset the localization, leaving these widgets as the subscribers to
    // account for.
    EXPECT_FALSE(Korvel::Localization::Localization::LanguageChangedEvent.HasSubscribers());
}

TEST_F(ProgressWidgetsTest, AProgressTowardsALevelledParameterRedrawsWhenTheParameterChangesLevel) {
    auto target = std::make_shared<GameParam>(GameParamType::Timer, 4.0);
    const auto progress =
        std::make_shared<GameProgress>(GameParamType::Timer, std::make_shared<BigNumber>(1.0), target, true);
    Widget<SliderProgressUI>().SetProgress(progress);
    // Moves the bar off its true value, since the level change leaves the share at 1 / 4. Only a
    // redraw brings it back from 0.9 to 0.25.
    Bar().SetValue(0.9f);
    target->SetLevel(2);
    EXPECT_FLOAT_EQ(Bar().Value(), 0.25f);
    EXPECT_EQ(Widget<SliderProgressUI>().ParamType(), GameParamType::Timer);
}

TEST_F(ProgressWidgetsTest, AParameterShowsItsValueRoundedToTheNearestWholeNumberTiesToEven) {
    auto param = std::make_shared<GameParam>(GameParamType::Soft, 0.0);
    auto& coins = Widget<TextParamUI>();
    coins.SetParam(param);
    EXPECT_EQ(coins.ParamType(), GameParamType::Soft);
    EXPECT_EQ(coins.GameParam(), param);
    struct Case {
        double Value;
        const char* Shown;
    };
    // The halves separate the rounding rules: 2.5 goes down to 2 while 3.5 goes up to 4, and -1.5
    // goes to the even -2. The large value must appear in plain digits, with no separators or
    // exponent.
    for (const Case& c :
         {Case{2.5, "2"}, Case{3.5, "4"}, Case{2.4, "2"}, Case{-1.5, "-2"}, Case{1234567, "1234567"}}) {
        param->SetValue(c.Value);
        EXPECT_EQ(Coins(), c.Shown) << c.Value;
    }
    Part<Engine::TextLabel>("Coins").SetText("stale");
    param->SetLevel(3);
    EXPECT_EQ(Coins(), "1234567") << "a level change redraws too";

    LogCapture log;
    // A refused null leaves the old parameter bound, so setting it to 8 still updates the label.
    coins.SetParam(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Info, "Cannot set null game param"), 1);
    EXPECT_EQ(coins.GameParam(), param);
    param->SetValue(8);
    EXPECT_EQ(Coins(), "8");

    // After Destroy the label keeps the last number drawn, 8, although the parameter moves on to
    // 9.
    coins.Destroy();
    param->SetValue(9);
    EXPECT_EQ(Coins(), "8");
}

}  // namespace
