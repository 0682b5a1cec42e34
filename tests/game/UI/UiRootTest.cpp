/*
 * Starts the real game in a harness and checks the UI registry in the order it comes to life: the
 * root is collected with the scene, the loader then initialises the UI, and from then on windows
 * can be fetched and updated. The tests step 15 frames to let the loader finish before they use a
 * window. The last one adds a window of its own under the root and counts how often the game's
 * frame reaches it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectTransform.h"
#include "game/MainGame.h"
#include "game/Model/LoaderModel.h"
#include "korvel/Prefabs.h"
#include "korvel/UI/Animations/ScaleGuiAnim.h"
#include "korvel/UI/BaseWindow.h"
#include "korvel/UI/GameUI.h"
#include "korvel/UI/HUDOverlayContainer.h"
#include "tests/testing/Harness.h"

namespace {

using Korvel::UI::GameUI;

// Counts the registry's updates of it.
class CountingWindow final : public Korvel::UI::BaseWindow {
  public:
    std::string_view TypeName() const override { return "CountingWindow"; }
    void UpdateMe(float deltaTime) override {
        ++Updates;
        BaseWindow::UpdateMe(deltaTime);
    }
    // Counts without calling the base version, unlike UpdateMe above.
    void LateUpdateMe() override { ++LateUpdates; }
    int Updates = 0;
    int LateUpdates = 0;
};

TEST(UiRootTest, TheMainSceneCarriesThePhoneSizedUiRootWithItsRegistry) {
    // Constructing the harness is enough to bring in the main scene; the checks before the first
    // step see the UI collected but not yet initialised.
    Testing::Harness game;
    Engine::Transform* root = GameUI::Root();
    ASSERT_NE(root, nullptr) << "the registry collected the UI root when the scene loaded";
    EXPECT_EQ(root->GetGameObject().Name(), "UI");
    auto* canvas = root->GetGameObject().GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetRenderMode(), Engine::Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->ReferenceResolution(), glm::vec2(1242, 2688));
    EXPECT_NE(root->GetGameObject().GetComponent<Engine::EventSystem>(), nullptr);
    EXPECT_NE(GameUI::GetCustomGuiAnimSetup<Korvel::UI::Animations::ScaleGuiAnim>(), nullptr);
    EXPECT_FALSE(GameUI::IsInitialized());

    game.Step(15);
    EXPECT_EQ(game.Main().Loader()->State(), Game::Model::LoaderState::Finished);
    EXPECT_TRUE(GameUI::IsInitialized()) << "the loader initialised the UI";
}

TEST(UiRootTest, TheHudOverlayComesFromItsRegisteredTemplate) {
    Testing::Harness game;
    game.Step(15);
    EXPECT_TRUE(Korvel::Prefabs::HasPrefab<Korvel::UI::HUDOverlayContainer>());
    auto* overlay = GameUI::Get<Korvel::UI::HUDOverlayContainer>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetTransform().Parent(), GameUI::Root());
    EXPECT_TRUE(overlay->GetGameObject().ActiveSelf());
    // The overlay is active while it counts as closed: it is visible without having been opened,
    // which is why it must also be missing from the list of opened windows.
    EXPECT_TRUE(overlay->IsClosed());
    for (const auto& window : Korvel::UI::BaseWindow::GetOpenedWindows()) {
        EXPECT_NE(window.Get(), overlay) << "the overlay is not stacked";
    }
    const auto& rect = dynamic_cast<const Engine::RectTransform&>(overlay->GetTransform());
    // Anchors at (0, 0) and (1, 1) tie the overlay to opposite corners of its parent, so it
    // stretches with the root.
    EXPECT_EQ(rect.AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect.AnchorMax(), glm::vec2(1, 1));
}

TEST(UiRootTest, TheGamesFrameUpdatesOpenUpdatableWindowsOnceLoaded) {
    Testing::Harness game;
    game.Step(15);
    Engine::GameObject* object =
        Engine::GameObject::CreateWith<Engine::RectTransform>("Counting", GameUI::Root());
    auto* window = object->AddComponent<CountingWindow>();
    // The flag is set through the JSON reader, the way an authored window would get it.
    const nlohmann::ordered_json fields = {{"_updatable", true}};
    Engine::JsonReader reader(fields, "test");
    reader(nullptr, static_cast<Engine::Component&>(*window));
    // A window has to be initialised before it is opened; this one was added by hand, so the test
    // does both itself.
    window->Init();
    window->Open();

    game.Step(3);
    // Exactly one update per frame: a window registered twice would show 6 here.
    EXPECT_EQ(window->Updates, 3);
    EXPECT_EQ(window->LateUpdates, 3);
    window->Close();
    game.Step(2);
    // The count stays at 3 over two more frames, so closing took the window out of the updates.
    EXPECT_EQ(window->Updates, 3);
}

}  // namespace
