/*
 * Checks the loading window on its own, without the game: each test writes a small template into a
 * temporary assets folder, instantiates it and drives the window by calling its methods directly.
 * The bar is fed in two ways, by a caller that passes the progress or by a faked run that reads it
 * from a curve over time. The fixture changes state shared by the whole process, such as the
 * assets path, the active scene and the registries, and puts it back after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/Instantiate.h"
#include "game/GameTypes.h"
#include "game/UI/Windows/LoadingWindow.h"
#include "korvel/Prefabs.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Game::UI::Windows::LoadingWindow;

// A loading window with its bar; `curves` is its "_emulateCurves" list.
std::string LoadingTemplate(const std::string& curves) {
    // The window's "_slider" refers to id 2, the child that carries the Slider. The curves are
    // pasted in as raw JSON, so the argument has to be a complete array, even if it is just [].
    return R"({"$type": "Template", "root": {"name": "Loading", "id": 1, "transform": {"type": "RectTransform"},
      "components": [{"type": "LoadingWindow", "fields": {"_slider": {"ref": 2}, "_emulateCurves": )" +
           curves + R"(}}],
      "children": [{"name": "Bar", "id": 2, "transform": {"type": "RectTransform"},
                    "components": [{"type": "Slider"}]}]}})";
}

// A straight line from (0, 0) to (1, 1): the faked bar shows the share of the time that has passed.
constexpr const char* kLinear =
    R"([{"_keys": [{"Time": 0, "Value": 0, "InTangent": 1, "OutTangent": 1},
                   {"Time": 1, "Value": 1, "InTangent": 1, "OutTangent": 1}]}])";

class LoadingWindowTest : public ::testing::Test {
  protected:
    // The types are registered before any template is read, because the JSON names its components
    // by type.
    void SetUp() override {
        Game::RegisterTypes();
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before anything reads it.
        std::ofstream(_folder / "Prefabs.json") << R"({"_prefabsPaths": ["Templates"], "_prefabs": []})";
    }
    // The scene's objects go first, while the registries and resources they came from still exist.
    // Unloading the resources matters between tests too: each writes its own curves under the same
    // name, "Loading".
    void TearDown() override {
        Engine::Scene::Active().Clear();
        Korvel::UI::GameUI::Reset();
        Korvel::Prefabs::Reset();
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }

    LoadingWindow& Make(const std::string& curves) {
        std::ofstream(_folder / "Loading.json") << LoadingTemplate(curves);
        Engine::GameObject* source = Engine::Resources::LoadTemplate("Loading");
        // An ASSERT returns without a value, which a function returning a reference cannot do, so
        // this is an EXPECT.
        EXPECT_NE(source, nullptr);
        Engine::GameObject* copy = Engine::Instantiate(*source, nullptr);
        copy->SetActive(false);  // as the UI registry leaves every window it collects
        return *copy->GetComponent<LoadingWindow>();
    }

    Testing::TempDir _folder;
    std::string _previousAssets;
    // This UI has no HUD overlay; windows say so as they are initialised.
    LogCapture _log;
};

TEST_F(LoadingWindowTest, OpeningWithAProgressInitialisesTheWindowShowsItAndSetsTheBar) {
    LoadingWindow& window = Make(kLinear);
    ASSERT_TRUE(window.IsNotInitialized());
    // Init has not been called: opening with a progress does it first, which the missing warning
    // below confirms.
    window.Open(0.25f);
    EXPECT_TRUE(window.IsOpened());
    EXPECT_TRUE(window.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(window.BarValue(), 0.25f);
    EXPECT_EQ(_log.Count(LogLevel::Warning, "Trying to open not initialized"), 0)
        << "the window initialises itself before it opens";

    window.UpdateProgress(0.6f);
    EXPECT_FLOAT_EQ(window.BarValue(), 0.6f);
    window.Close();
    EXPECT_TRUE(window.IsClosed());
    EXPECT_FALSE(window.GetGameObject().ActiveSelf());
}

// The run lasts 2 s and the curve is a straight line, so the bar shows elapsed / 2: 0.5 after 1 s
// and 1.0 after 2 s. The window closes once the elapsed time is greater than the duration, not
// when it is equal.
TEST_F(LoadingWindowTest, AFakedRunFollowsItsCurveAndClosesInTheFirstUpdatePastItsTime) {
    LoadingWindow& window = Make(kLinear);
    window.Init();
    window.UpdateMe(1.0f);
    EXPECT_TRUE(window.IsClosed()) << "no faked run: updates do nothing";

    window.EmulateLoading(2.0f);
    EXPECT_TRUE(window.IsOpened());
    EXPECT_FLOAT_EQ(window.BarValue(), 0.0f);
    window.UpdateMe(1.0f);
    EXPECT_FLOAT_EQ(window.BarValue(), 0.5f);
    // Halves are exact in binary, so the sum is exactly 2.0 and the test really stands on the
    // boundary.
    window.UpdateMe(0.5f);
    window.UpdateMe(0.5f);
    EXPECT_TRUE(window.IsOpened()) << "exactly 2 seconds have passed, not more";
    EXPECT_FLOAT_EQ(window.BarValue(), 1.0f);
    // 2.25 s is past the 2 s, so this update closes the window.
    window.UpdateMe(0.25f);
    EXPECT_TRUE(window.IsClosed());
}

// With an empty list there is no curve to read the bar from; the call logs one error and leaves
// the window closed.
TEST_F(LoadingWindowTest, AFakedRunWithoutCurvesIsRefusedWithAnError) {
    LoadingWindow& window = Make("[]");
    window.Init();
    window.EmulateLoading(2.0f);
    EXPECT_EQ(_log.Count(LogLevel::Error, "has no _emulateCurves"), 1);
    EXPECT_TRUE(window.IsClosed());
    // A later update shows that the refused call left no run behind.
    window.UpdateMe(1.0f);
    EXPECT_TRUE(window.IsClosed());
}

}  // namespace
