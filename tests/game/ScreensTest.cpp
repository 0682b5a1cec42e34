#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/TextLabel.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/GameHouses.h"
#include "game/Enums/GameEvents.h"
#include "game/MainGame.h"
#include "game/Model/GameModel.h"
#include "game/Model/InputModel.h"
#include "game/Model/LoaderModel.h"
#include "game/Model/MapModel.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/UI/HUD/HUD.h"
#include "game/UI/Progress/ProgressItemUI.h"
#include "game/UI/Windows/LevelCompleteWindow.h"
#include "game/UI/Windows/LevelFailedWindow.h"
#include "game/UI/Windows/LoadingWindow.h"
#include "game/UI/Windows/TutorialWindow.h"
#include "game/View/MapView.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/CloseWindowButton.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Game::GameEvents;
using Game::Model::GameState;
using Game::Model::LoaderState;
using Game::Model::SwipeType;
using Game::UI::HUD::HUD;
using Game::UI::Windows::LevelCompleteWindow;
using Game::UI::Windows::LevelFailedWindow;
using Game::UI::Windows::LoadingWindow;
using Game::UI::Windows::TutorialWindow;
using Korvel::Model::Models;
using Korvel::UI::BaseButton;
using Korvel::UI::GameUI;

// Long enough for a window to pop in or out (the shared pop takes 0.3 s), in frames of the harness.
constexpr int kAnimationFrames = 30;

Engine::RectTransform& RectOf(const Engine::Component& component) {
    return dynamic_cast<Engine::RectTransform&>(component.GetTransform());
}

// The centre of an element of the screen-overlay canvas, in screen pixels (its world space).
glm::vec2 ScreenCentreOf(const Engine::Component& component) {
    const auto corners = RectOf(component).WorldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

bool Shown(const Engine::Component& component) {
    return component.GetGameObject().ActiveInHierarchy();
}

// The shipped game on the reference phone, played as a player plays it: swipes on the map and taps
// on the screens' buttons.
class ScreensTest : public ::testing::Test {
  protected:
    void Load() { ASSERT_TRUE(_game.Load()) << "loading must finish"; }

    HUD& Hud() const { return *GameUI::Get<HUD>(); }
    template <class T>
    T& Window() const {
        return *GameUI::Get<T>();
    }
    std::shared_ptr<Game::Model::GameModel> Game() const { return _game.GameModel(); }
    GameState InputState() const { return Models::Get<Game::Model::InputModel>()->GameState(); }

    Engine::Slider& LevelBar() const {
        return *Hud().GetGameObject().GetComponentInChildren<Engine::Slider>();
    }
    std::string LevelText() const { return Hud().CurrentLevelLabel()->Text(); }
    bool HandShown() const { return Shown(*Hud().Hand()); }

    // The goal houses of a level: everything in its rows that does not start complete.
    static int GoalsOf(int level) {
        int goals = 0;
        for (const auto& row : Game::Balance::GameHouses::Instance()->GetLevel(level)->houses) {
            goals += row.ActiveOnStart ? 0 : 1;
        }
        return goals;
    }

    void Tap(const Engine::Component& button) { _game.Click(ScreenCentreOf(button)); }
    // Steps until the first junction's arrows come up (its tutorial hand shows with them).
    void WalkToTheJunction() {
        ASSERT_TRUE(_game.StepUntil([this] { return HandShown(); }, 1200));
    }
    void WaitForAnimations() { _game.Step(kAnimationFrames); }
    // Steps until the level has ended the given number of times as won or as lost.
    bool StepUntilEnded(GameEvents end, int times = 1) {
        return _game.StepUntil([&] { return _game.Count(end) >= times; }, 3600);
    }

    Testing::Harness _game;
};

TEST_F(ScreensTest, TheLoadingWindowOpensAsLoadingBeginsFollowsEveryStepAndClosesWhenTheGameHasLoaded) {
    auto* loading = GameUI::GetBeforeInit<LoadingWindow>();
    ASSERT_NE(loading, nullptr) << "the main scene holds the loading window";
    EXPECT_FALSE(Shown(*loading)) << "no frame has run yet";

    // The bar after each frame: the start (0.05), the stage of components in four steps, the save in
    // one, the finishing stage in three; each stage change takes a frame of its own.
    const std::vector<float> bars = {0.05f, 0.0875f, 0.125f,      0.1625f,     0.2f, 0.2f,
                                     0.5f,  0.5f,    2.0f / 3.0f, 5.0f / 6.0f, 1.0f};
    std::shared_ptr<Game::Model::LoaderModel> loader;
    for (std::size_t frame = 0; frame < bars.size(); ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame + 1);
        _game.Step();
        loader = _game.Main().Loader();
        ASSERT_NE(loader, nullptr);
        ASSERT_NE(loader->State(), LoaderState::Finished);
        EXPECT_TRUE(loading->IsOpened());
        EXPECT_TRUE(Shown(*loading));
        EXPECT_NEAR(loading->BarValue(), bars[frame], 1e-5f);
        EXPECT_FLOAT_EQ(loading->BarValue(), loader->Progress()) << "the bar shows the loader's progress";
    }
    // The HUD opened with the models in the last step; the loading screen still covers it.
    EXPECT_TRUE(Hud().IsOpened());
    EXPECT_GT(RectOf(*loading).GetSiblingIndex(), RectOf(Hud()).GetSiblingIndex());

    _game.Step();
    EXPECT_EQ(loader->State(), LoaderState::Finished);
    EXPECT_TRUE(loading->IsClosed());
    EXPECT_FALSE(Shown(*loading));
    EXPECT_EQ(_game.Count(GameEvents::LevelStart), 1) << "the level starts as the window closes";
}

// The level's number in the player's language, written again the moment the language changes.
TEST_F(ScreensTest, TheHudShowsTheLevelInThePlayersLanguage) {
    Load();
    struct Case {
        Korvel::Localization::Language Language;
        const char* Text;
    };
    for (const Case& c : {Case{Korvel::Localization::Language::Ru, "УРОВЕНЬ 1"},
                          Case{Korvel::Localization::Language::En, "LEVEL 1"}}) {
        Korvel::Localization::Localization::ApplyLanguage(c.Language);
        EXPECT_EQ(LevelText(), c.Text);
    }
    Korvel::Localization::Localization::ApplyLanguage(Korvel::Localization::Language::Ru);
    Game()->NextLevel();
    EXPECT_EQ(LevelText(), "УРОВЕНЬ 2");
    Korvel::Localization::Localization::ApplyLanguage(Korvel::Localization::Language::En);
}

TEST_F(ScreensTest, TheHudShowsTheFirstLevelItsEmptyProgressAndTheRestartButton) {
    Load();
    ASSERT_TRUE(Hud().IsOpened());
    EXPECT_EQ(LevelText(), "LEVEL 1");
    const auto& progress = Game()->LevelProgress();
    EXPECT_EQ(progress->CurrentValue(), 0.0);
    EXPECT_EQ(progress->TargetValue(), GoalsOf(1));
    EXPECT_GT(GoalsOf(1), 0);
    EXPECT_EQ(LevelBar().Value(), 0.0f);
    EXPECT_EQ(Hud().LevelProgression()->ParamType(), Game::Enums::GameParamType::LevelProgress);
    EXPECT_TRUE(Shown(*Hud().RestartButton()));
    EXPECT_FALSE(HandShown()) << "the hand waits for the first junction";

    WalkToTheJunction();
    // The hand hangs just below the junction's place on the screen.
    const glm::vec2 hand = ScreenCentreOf(*Hud().Hand());
    EXPECT_GT(hand.x, 0.0f);
    EXPECT_LT(hand.x, 1242.0f);
    EXPECT_GT(hand.y, 0.0f);
    EXPECT_LT(hand.y, 2688.0f);
}

TEST_F(ScreensTest, TheHandIsPlacedFromViewportPositionsJustBelowThePoint) {
    Load();
    struct Case {
        glm::vec2 Viewport;
        glm::vec2 Anchored;  // the reference screen's canvas is 1242 × 2688 units
    };
    for (const Case& c : std::vector<Case>{{{0.5f, 0.5f}, {0, -75}},
                                           {{0, 0}, {-621, -1344 - 75}},
                                           {{1, 1}, {621, 1344 - 75}},
                                           {{0.25f, 0.75f}, {-310.5f, 672 - 75}}}) {
        SCOPED_TRACE(testing::Message() << c.Viewport.x << ", " << c.Viewport.y);
        Hud().ShowHandTutorial(c.Viewport);
        EXPECT_TRUE(HandShown());
        EXPECT_EQ(Hud().Hand()->AnchoredPosition(), c.Anchored);
        Hud().HideHandTurorial();
        EXPECT_FALSE(HandShown());
    }
}

TEST_F(ScreensTest, WinningOpensTheCompleteWindowAfterTheDelayAndItsButtonMovesToTheNextLevel) {
    Load();
    WalkToTheJunction();
    _game.Swipe(SwipeType::Forward);  // forward: past the house on the hill into the lake
    ASSERT_TRUE(StepUntilEnded(GameEvents::LevelComplete));
    const int wonAt = _game.Frame();
    auto& complete = Window<LevelCompleteWindow>();
    EXPECT_FALSE(complete.IsOpened()) << "the window waits for the delay";
    EXPECT_FLOAT_EQ(LevelBar().Value(), 1.0f) << "every goal is done";
    EXPECT_FALSE(Shown(*Hud().RestartButton())) << "nothing to restart once the level has ended";

    ASSERT_TRUE(_game.StepUntil([&] { return complete.IsOpened(); }, 600));
    // The delay runs on the game's clock from the win on; a win in the physics step already sees that
    // frame's tick.
    const float waited = static_cast<float>(_game.Frame() - wonAt) * Testing::Harness::kFrameTime;
    const float delay = Game::Balance::GameBalance::Instance()->CompleteLevelDelay;
    EXPECT_GT(delay, 0.0f);
    EXPECT_NEAR(waited, delay, Testing::Harness::kFrameTime * 1.01f);
    EXPECT_EQ(InputState(), GameState::WindowOpened);

    WaitForAnimations();
    auto* next = complete.GetGameObject().GetComponentInChildren<BaseButton>();
    ASSERT_NE(next, nullptr);
    Tap(*next);
    EXPECT_EQ(Game()->LevelNumber(), 2);
    EXPECT_TRUE(complete.IsClosed());
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_EQ(Game()->LevelProgress()->CurrentValue(), 0.0);
    EXPECT_EQ(Game()->LevelProgress()->TargetValue(), GoalsOf(2));
    EXPECT_EQ(LevelBar().Value(), 0.0f);
    EXPECT_TRUE(Shown(*Hud().RestartButton()));
    EXPECT_EQ(InputState(), GameState::Play);
    ASSERT_EQ(_game.Count(GameEvents::LevelStart), 2);
    EXPECT_EQ(_game.Events().back().Type, Korvel::Tools::EnumValue(GameEvents::LevelStart));
    EXPECT_EQ(_game.Events().back().Numbers, std::vector<std::int32_t>{2});
    WaitForAnimations();
    EXPECT_FALSE(Shown(complete));
}

TEST_F(ScreensTest, LosingOpensTheFailedWindowAtOnceAndItsButtonPlaysTheLevelAgain) {
    Load();
    const Engine::Ref<Game::View::MapView> firstMap = Models::Get<Game::Model::MapModel>()->View();
    WalkToTheJunction();
    _game.Swipe(SwipeType::Right);  // right: straight into the lake, which fills before the house is lit
    ASSERT_TRUE(StepUntilEnded(GameEvents::LevelFail));
    auto& failed = Window<LevelFailedWindow>();
    EXPECT_TRUE(failed.IsOpened()) << "a lost level shows its window in the frame it is lost";
    EXPECT_FALSE(Window<LevelCompleteWindow>().IsOpened());
    EXPECT_FALSE(Shown(*Hud().RestartButton()));

    WaitForAnimations();
    auto* again = failed.GetGameObject().GetComponentInChildren<BaseButton>();
    ASSERT_NE(again, nullptr);
    Tap(*again);
    EXPECT_TRUE(failed.IsClosed());
    EXPECT_EQ(Game()->LevelNumber(), 1);
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_EQ(_game.Count(GameEvents::LevelStart), 2);
    EXPECT_EQ(Game()->LevelProgress()->CurrentValue(), 0.0);
    EXPECT_EQ(LevelBar().Value(), 0.0f);
    EXPECT_TRUE(Shown(*Hud().RestartButton()));
    EXPECT_EQ(InputState(), GameState::Play);
    EXPECT_FALSE(firstMap) << "the lost map is gone";
    EXPECT_NE(Models::Get<Game::Model::MapModel>()->View(), nullptr);

    // The rebuilt level plays again: the same swipe loses it again.
    WalkToTheJunction();
    _game.Swipe(SwipeType::Right);
    ASSERT_TRUE(StepUntilEnded(GameEvents::LevelFail, 2));
    EXPECT_TRUE(failed.IsOpened());
}

TEST_F(ScreensTest, TheRestartButtonRebuildsTheLevelFromItsMap) {
    Load();
    WalkToTheJunction();
    _game.Swipe(SwipeType::Forward);
    // Part of the way: the house on the hill is lit, the lake is not full yet.
    ASSERT_TRUE(_game.StepUntil([this] { return Game()->LevelProgress()->CurrentValue() >= 1.0; }, 3600));
    ASSERT_EQ(_game.Count(GameEvents::LevelComplete), 0);
    EXPECT_FLOAT_EQ(LevelBar().Value(), 1.0f / static_cast<float>(GoalsOf(1)));
    const Engine::Ref<Game::View::MapView> playedMap = Models::Get<Game::Model::MapModel>()->View();
    ASSERT_FALSE(Models::Get<Game::Model::Unit::UnitContainer>()->All.empty());
    Hud().ShowHandTutorial({0.5f, 0.5f});  // as if a junction had it up when the level went

    Tap(*Hud().RestartButton());
    EXPECT_EQ(_game.Count(GameEvents::LevelStart), 2);
    EXPECT_EQ(Game()->LevelNumber(), 1);
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_EQ(Game()->LevelProgress()->CurrentValue(), 0.0);
    EXPECT_EQ(Game()->LevelProgress()->TargetValue(), GoalsOf(1));
    EXPECT_EQ(LevelBar().Value(), 0.0f);
    EXPECT_TRUE(Models::Get<Game::Model::Unit::UnitContainer>()->All.empty()) << "every unit is gone";
    EXPECT_FALSE(playedMap) << "the played map is gone";
    EXPECT_FALSE(HandShown()) << "no hand pointing at a junction of the old map";
    EXPECT_TRUE(Shown(*Hud().RestartButton()));

    // The new map's junction shows the hand again.
    WalkToTheJunction();
}

TEST_F(ScreensTest, TheTutorialWindowPagesThroughItsStepsAndAlwaysStartsAgainAtTheFirst) {
    Load();
    auto& tutorial = Window<TutorialWindow>();
    auto* next = tutorial.GetGameObject().GetComponentInChildren<BaseButton>(true);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->GetGameObject().Name(), "TutorialNextButton");
    auto* close = tutorial.GetGameObject().GetComponentInChildren<Korvel::UI::CloseWindowButton>(true);
    ASSERT_NE(close, nullptr);
    const Engine::Transform* pages = next->GetTransform().Parent();
    const Engine::Transform* swipePage = pages->Find("SwipePage");
    const Engine::Transform* goalPage = pages->Find("GoalPage");
    ASSERT_NE(swipePage, nullptr);
    ASSERT_NE(goalPage, nullptr);
    const auto shownPages = [&] {
        std::vector<bool> shown = {swipePage->GetGameObject().ActiveInHierarchy(),
                                   goalPage->GetGameObject().ActiveInHierarchy()};
        return shown;
    };
    Models::Get<Game::Model::InputModel>()->SetGameState(GameState::WindowOpened);

    tutorial.Open();
    WaitForAnimations();
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, false}));
    Tap(*next);
    EXPECT_EQ(shownPages(), (std::vector<bool>{false, true}));
    EXPECT_EQ(tutorial.TutorialIndex(), 1);
    EXPECT_TRUE(tutorial.IsOpened());
    Tap(*next);
    EXPECT_TRUE(tutorial.IsClosed()) << "the press on the last page closes the window";
    EXPECT_EQ(InputState(), GameState::Play) << "swipes are on again";
    WaitForAnimations();
    EXPECT_FALSE(Shown(tutorial));

    tutorial.Open();
    WaitForAnimations();
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, false})) << "the next opening starts at the first page";
    Tap(*next);
    Tap(*close);  // closed on the second page
    EXPECT_TRUE(tutorial.IsClosed());
    WaitForAnimations();
    tutorial.Open();
    WaitForAnimations();
    EXPECT_EQ(shownPages(), (std::vector<bool>{true, false})) << "only the first page, whatever closed it";
}

}  // namespace
