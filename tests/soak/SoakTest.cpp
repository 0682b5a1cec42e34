// The soak: hours of game time played headless in one process, with seeded random swipes, restarts
// from the HUD, visits to the settings and level changes through the result windows' buttons. At
// regular intervals it checks what must hold however long the game runs: the window stack is the
// open stacked windows, every unit has its own live view or none, the pools lose no instance and stop
// growing once warm, and memory stays flat.
//
// The length is a flag: `soak_tests --game-hours 8` plays eight hours of game time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/UI/RectTransform.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameEffectModel.h"
#include "game/Model/GameModel.h"
#include "game/Model/Line/LineContainer.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Model/Vfx/ConfettiEffect.h"
#include "game/Model/Vfx/LampEffect.h"
#include "game/UI/HUD/HUD.h"
#include "game/UI/Messages/MessageContainer.h"
#include "game/UI/Messages/MessageUI.h"
#include "game/UI/ResourceBubbles/ResourceBubbleUI.h"
#include "game/UI/ResourceBubbles/ResourceBubblesContainer.h"
#include "game/UI/Windows/LevelCompleteWindow.h"
#include "game/UI/Windows/LevelFailedWindow.h"
#include "game/View/LineView.h"
#include "game/View/UnitView.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/Pool.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/CloseWindowButton.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define LAMPLIGHT_SOAK_UNDER_ASAN 1
#endif

namespace {

using Korvel::Model::Models;
using Korvel::Pooling::Pool;
using Korvel::UI::BaseButton;
using Korvel::UI::BaseWindow;
using Korvel::UI::GameUI;

struct SoakOptions {
    double GameHours = 2.0;
    std::uint32_t Seed = 1;
    // Long enough to fast-forward, short enough that walkers meet their triggers as on a phone.
    float Step = 1.0f / 30.0f;
};
SoakOptions Options;

// Game seconds between two checks of the invariants.
constexpr double kCheckInterval = 60.0;
// The share of the run after which the pools are warm: every level has been played many times.
constexpr double kWarmShare = 0.5;
// Peak memory at the end may be this much above the peak after the first level, and above the peak
// half-way (where a slow leak shows even if the first level was a small one).
constexpr double kMemoryGrowthAllowed = 0.10;
// Game seconds a window takes to pop in (the shared pop takes 0.3 s) before its buttons take taps.
constexpr float kWindowSettle = 0.6f;

// Kilobytes of the process's resident memory: the peak so far, or now.
long ProcStatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

template <class T>
std::vector<T*> AllInScene() {
    std::vector<T*> all;
    for (const auto& root : Engine::Scene::Active().Roots()) {
        root->GetComponentsInChildren(all, true);
    }
    return all;
}

glm::vec2 ScreenCentreOf(const Engine::Component& component) {
    const auto corners = dynamic_cast<Engine::RectTransform&>(component.GetTransform()).WorldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

class Soak {
  public:
    Soak() : _random(Options.Seed) {}

    void Run() {
        ASSERT_TRUE(_game.Load()) << "loading must finish";
        const double length = Options.GameHours * 3600.0;
        double nextCheck = kCheckInterval;
        while (_gameTime < length && !::testing::Test::HasFatalFailure()) {
            Turn();
            if (_gameTime >= nextCheck) {
                CheckInvariants();
                nextCheck += kCheckInterval;
            }
            if (_peakAfterFirstLevelKb < 0 && _game.GameModel()->LevelNumber() > 1) {
                _peakAfterFirstLevelKb = ProcStatusKb("VmHWM");
            }
        }
        CheckInvariants();
        Report();
        CheckMemory();
    }

  private:
    void Step(int frames) {
        _game.Step(frames, Options.Step);
        _gameTime += frames * static_cast<double>(Options.Step);
    }
    int FramesFor(float seconds) const { return static_cast<int>(seconds / Options.Step) + 1; }
    bool Chance(double p) { return std::bernoulli_distribution(p)(_random); }

    void Tap(const Engine::Component& button) {
        const int before = _game.Frame();
        _game.Click(ScreenCentreOf(button));
        _gameTime += (_game.Frame() - before) * static_cast<double>(Options.Step);
    }
    void Swipe(Game::Model::SwipeType swipe) {
        const int before = _game.Frame();
        _game.Swipe(swipe);
        _gameTime += (_game.Frame() - before) * static_cast<double>(Options.Step);
    }

    // One move of the player: answer the window on top, or swipe at a junction, or now and then
    // restart the level or look at the settings; then let the game run a little.
    void Turn() {
        BaseWindow* top = BaseWindow::TopWindow();
        auto* hud = GameUI::Get<Game::UI::HUD::HUD>();
        if (top != nullptr && top != hud) {
            AnswerWindow(*top);
        } else if (_game.AtJunction()) {
            Swipe(static_cast<Game::Model::SwipeType>(std::uniform_int_distribution<int>(0, 3)(_random)));
            ++_swipes;
        } else if (Chance(0.01) && hud->RestartButton()->GetGameObject().ActiveInHierarchy()) {
            Tap(*hud->RestartButton());
            ++_restarts;
        } else if (Chance(0.005) && hud->SettingsButton()->GetGameObject().ActiveInHierarchy()) {
            Tap(*hud->SettingsButton());
            ++_settingsVisits;
        }
        Step(std::uniform_int_distribution<int>(3, 20)(_random));
    }

    // The result windows' buttons play on; any other window is closed.
    void AnswerWindow(BaseWindow& window) {
        Step(FramesFor(kWindowSettle));
        if (BaseWindow::TopWindow() != &window) {
            return;  // another window came up over it meanwhile (the level ended under the settings)
        }
        const std::int32_t level = _game.GameModel()->LevelNumber();
        BaseButton* button = nullptr;
        if (dynamic_cast<Game::UI::Windows::LevelCompleteWindow*>(&window) != nullptr ||
            dynamic_cast<Game::UI::Windows::LevelFailedWindow*>(&window) != nullptr) {
            button = window.GetGameObject().GetComponentInChildren<BaseButton>();
        } else {
            button = window.GetGameObject().GetComponentInChildren<Korvel::UI::CloseWindowButton>();
        }
        ASSERT_NE(button, nullptr) << window.GetGameObject().Name() << " has no button to answer it with";
        Tap(*button);
        if (dynamic_cast<Game::UI::Windows::LevelCompleteWindow*>(&window) != nullptr) {
            ++_levelsWon;
            _levelsSeen.insert(_game.GameModel()->LevelNumber());
            EXPECT_NE(_game.GameModel()->LevelNumber(), level) << "the next-level button moves on";
        } else if (dynamic_cast<Game::UI::Windows::LevelFailedWindow*>(&window) != nullptr) {
            ++_levelsLost;
        }
        // (Unless the level ended under the settings in the very frames of the tap: the result
        // window then came over it and took the tap.)
        ASSERT_TRUE(window.IsClosed() || BaseWindow::TopWindow() != &window)
            << window.GetGameObject().Name() << " stays open after its button";
    }

    void CheckInvariants() {
        SCOPED_TRACE(::testing::Message() << "at " << _gameTime << " s of game time, seed " << Options.Seed);
        ++_checks;
        CheckWindowStack();
        CheckUnits();
        CheckPools();
    }

    // The stack holds exactly the open stacked windows, each once, the top one last.
    void CheckWindowStack() {
        const auto& stack = BaseWindow::GetOpenedWindows();
        std::set<const BaseWindow*> onStack;
        for (const Engine::Ref<BaseWindow>& entry : stack) {
            const BaseWindow* window = entry.Get();
            ASSERT_NE(window, nullptr) << "a destroyed window is left on the stack";
            EXPECT_TRUE(window->IsOpened()) << window->GetGameObject().Name() << " is on the stack closed";
            EXPECT_TRUE(window->AddToOpenedStack()) << window->GetGameObject().Name() << " is an overlay";
            EXPECT_TRUE(onStack.insert(window).second) << window->GetGameObject().Name() << " is on it twice";
        }
        for (const BaseWindow* window : AllInScene<BaseWindow>()) {
            if (window->IsOpened() && window->AddToOpenedStack()) {
                EXPECT_TRUE(onStack.count(window) == 1)
                    << window->GetGameObject().Name() << " is open, not stacked";
            }
        }
        EXPECT_EQ(BaseWindow::TopWindow(), stack.empty() ? nullptr : stack.back().Get());
    }

    // Each unit has its own view or none; every view walking the map belongs to a unit.
    void CheckUnits() {
        auto units = Models::Get<Game::Model::Unit::UnitContainer>();
        ASSERT_NE(units, nullptr);
        std::set<const Game::View::UnitView*> bound;
        for (const auto& unit : units->All) {
            Game::View::UnitView* view = unit->View();
            if (view == nullptr) {
                continue;
            }
            EXPECT_TRUE(bound.insert(view).second) << "two units share a view";
            EXPECT_TRUE(view->GetGameObject().ActiveInHierarchy()) << "a unit walks with a parked view";
            EXPECT_EQ(view->Model(), unit) << "a unit's view names another model";
        }
        for (const Game::View::UnitView* view : AllInScene<Game::View::UnitView>()) {
            if (view->GetGameObject().ActiveInHierarchy()) {
                EXPECT_TRUE(bound.count(view) == 1) << "a view walks the map without its unit";
            }
        }
    }

    // Per pooled type: every instance is parked in the pool or in use, never both, never neither; and
    // once warm the pool makes no new ones.
    void CheckPools() {
        auto units = Models::Get<Game::Model::Unit::UnitContainer>();
        auto lines = Models::Get<Game::Model::Line::LineContainer>();
        ASSERT_NE(lines, nullptr);
        const auto withViews = [](const auto& all) {
            return static_cast<int>(
                std::count_if(all.begin(), all.end(), [](const auto& m) { return m->View() != nullptr; }));
        };
        CheckPool<Game::View::UnitView>("UnitView", withViews(units->All));
        CheckPool<Game::View::LineView>("LineView", withViews(lines->All));
        auto effects = Models::Get<Game::Model::GameEffectModel>();
        ASSERT_NE(effects, nullptr);
        CheckPool<Game::Model::Vfx::LampEffect>("LampEffect",
                                                Kept<Game::Model::Vfx::LampEffect>(effects->Effects()));
        CheckPool<Game::Model::Vfx::ConfettiEffect>(
            "ConfettiEffect", Kept<Game::Model::Vfx::ConfettiEffect>(effects->Effects()));
        CheckPool<Game::UI::Messages::MessageUI>(
            "MessageUI",
            static_cast<int>(GameUI::Get<Game::UI::Messages::MessageContainer>()->Messages().size()));
        CheckPool<Game::UI::ResourceBubbles::ResourceBubbleUI>(
            "ResourceBubbleUI",
            static_cast<int>(
                GameUI::Get<Game::UI::ResourceBubbles::ResourceBubblesContainer>()->Bubbles().size()));
        if (!_warm && _gameTime >= Options.GameHours * 3600.0 * kWarmShare) {
            _warm = true;
            _warmTotals = _totals;
            _peakWhenWarmKb = ProcStatusKb("VmHWM");
        }
    }

    // The effects of a type the effects model keeps for playing again.
    template <class T>
    static int Kept(const std::vector<Engine::Ref<Game::Model::Vfx::BaseGameEffect>>& effects) {
        return static_cast<int>(std::count_if(effects.begin(), effects.end(), [](const auto& effect) {
            return dynamic_cast<T*>(effect.Get()) != nullptr;
        }));
    }

    template <class T>
    void CheckPool(const std::string& name, int inUse) {
        const int live = static_cast<int>(AllInScene<T>().size());
        const int parked = Pool::GetPoolCount<T>();
        EXPECT_EQ(live, parked + inUse)
            << name << ": " << parked << " parked, " << inUse << " in use, " << live << " in the scene";
        _totals[name] = live;
        _peakTotals[name] = std::max(_peakTotals[name], live);
        if (_warm) {
            // The busiest moment may come late (a longer column of walkers cleared at once); a pool
            // that grows with every level played goes past any margin.
            const int allowed = _warmTotals[name] + _warmTotals[name] / 4 + 2;
            EXPECT_LE(live, allowed) << name << ": the pool still grows once warm (" << _warmTotals[name]
                                     << " instances when warm)";
        }
    }

    void Report() const {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
        std::cout << "[soak] seed " << Options.Seed << ", step " << Options.Step << " s: " << _gameTime
                  << " s of game time (" << _game.Frame() << " frames) in " << wall << " s of wall time\n"
                  << "[soak] " << _swipes << " swipes, " << _levelsWon << " levels won, " << _levelsLost
                  << " lost, " << _restarts << " restarts, " << _settingsVisits << " settings visits, "
                  << _levelsSeen.size() + 1 << " different levels played, " << _checks << " checks\n"
                  << "[soak] peak RSS after the first level " << _peakAfterFirstLevelKb << " kB, half-way "
                  << _peakWhenWarmKb << " kB, at the end " << ProcStatusKb("VmHWM") << " kB (now "
                  << ProcStatusKb("VmRSS") << " kB)\n";
        for (const auto& [name, total] : _peakTotals) {
            std::cout << "[soak] pool " << name << ": at most " << total << " instances\n";
        }
    }

    void CheckMemory() const {
        EXPECT_GT(_levelsWon, 0) << "random play won no level: the level changes were not exercised";
        EXPECT_GT(_peakAfterFirstLevelKb, 0);
        ASSERT_GT(_peakWhenWarmKb, 0);
#ifndef LAMPLIGHT_SOAK_UNDER_ASAN
        // (The address sanitizer's quarantine holds freed memory back by design; the figure means
        // nothing there.)
        const auto end = static_cast<double>(ProcStatusKb("VmHWM"));
        EXPECT_LE(end, static_cast<double>(_peakAfterFirstLevelKb) * (1.0 + kMemoryGrowthAllowed))
            << "memory grows with play";
        EXPECT_LE(end, static_cast<double>(_peakWhenWarmKb) * (1.0 + kMemoryGrowthAllowed))
            << "memory still grows in the second half";
#endif
    }

    Testing::Harness _game;
    std::mt19937 _random;
    const std::chrono::steady_clock::time_point _wallStart = std::chrono::steady_clock::now();
    double _gameTime = 0.0;
    long _peakAfterFirstLevelKb = -1;
    long _peakWhenWarmKb = -1;
    int _swipes = 0;
    int _levelsWon = 0;
    int _levelsLost = 0;
    int _restarts = 0;
    int _settingsVisits = 0;
    int _checks = 0;
    std::set<std::int32_t> _levelsSeen;
    bool _warm = false;
    std::map<std::string, int> _totals;
    std::map<std::string, int> _warmTotals;
    std::map<std::string, int> _peakTotals;
};

TEST(Soak, HoursOfRandomPlayKeepTheWindowsUnitsAndPoolsWholeAndMemoryFlat) {
    Soak().Run();
}

}  // namespace

// The soak's own flags (--game-hours H, --seed N, --step SECONDS) come before GoogleTest's.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        char* end = nullptr;
        const double value = std::strtod(argv[i + 1], &end);
        const bool zeroAllowed = flag == "--seed";
        if (end == argv[i + 1] || *end != '\0' || !(value > 0.0 || (zeroAllowed && value == 0.0))) {
            std::cerr << "soak_tests: " << flag << " needs a positive number, not " << argv[i + 1] << "\n";
            return 2;
        }
        if (flag == "--game-hours") {
            Options.GameHours = value;
        } else if (flag == "--seed") {
            Options.Seed = static_cast<std::uint32_t>(value);
        } else if (flag == "--step") {
            Options.Step = static_cast<float>(value);
        } else {
            std::cerr << "soak_tests: unknown flag " << flag
                      << " (--game-hours H, --seed N, --step SECONDS)\n";
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
