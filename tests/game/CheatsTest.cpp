/*
 * Plays the real game frame by frame and checks what the developer keys do to the time scale, to
 * how far a unit walks and to the visibility of the UI. Key presses are queued through Input and
 * take effect in the next Step of the harness, so each check follows a step. The fixture loads the
 * game first, because the keys are ignored until loading is done; the last test covers that state
 * with a harness of its own.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Input/KeyCode.h"
#include "engine/Scene/GameObject.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/UI/HUD/HUD.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Engine::Input;
using Engine::KeyCode;
using Engine::Time;
using Korvel::UI::GameUI;

// The real game on its first level, driven through the keyboard as a developer would.
class CheatsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(_game.Load()); }

    // The keys go down together in one frame and come up before the next.
    void Press(const std::vector<KeyCode>& keys) {
        for (KeyCode key : keys) {
            Input::PressKey(key);
        }
        _game.Step();
        // Released without a further step, so that the same key in the next call counts as a new
        // press and not as one still held.
        for (KeyCode key : keys) {
            Input::ReleaseKey(key);
        }
    }
    // The vector type is spelled out because Press({key}) would pick this overload again and
    // recurse without end.
    void Press(KeyCode key) { Press(std::vector<KeyCode>{key}); }

    static bool UiShown() { return GameUI::Root()->GetGameObject().ActiveInHierarchy(); }

    Testing::Harness _game;
};

TEST_F(CheatsTest, PauseAndFastForwardKeysSetTheSpeedOfPlay) {
    struct Step {
        std::vector<KeyCode> Keys;
        float Scale;
    };
    // The steps form a chain: each starts from the scale the one before it left, so they cannot be
    // reordered or removed singly. In the step with P and F12 the scale is 3 beforehand; the pause
    // makes it 0 and F12 makes it 10. In the opposite order play would end up paused.
    const std::vector<Step> steps = {
        {{KeyCode::F11}, 3.0f},
        {{KeyCode::F11}, 1.0f},
        {{KeyCode::F12}, 10.0f},
        {{KeyCode::F11}, 1.0f},  // any fast forward goes back to normal speed
        {{KeyCode::F11}, 3.0f},
        {{KeyCode::P}, 0.0f},  // fast-forwarded play pauses...
        {{KeyCode::P}, 1.0f},  // ...and resumes at normal speed
        {{KeyCode::P}, 0.0f},
        {{KeyCode::F12}, 10.0f},  // fast forward from a pause
        {{KeyCode::F12}, 1.0f},
        {{KeyCode::P, KeyCode::F11}, 3.0f},  // one frame: the pause first, then F11 from the pause
        {{KeyCode::P, KeyCode::F12}, 10.0f},
        {{KeyCode::F11, KeyCode::F12}, 10.0f},  // F11 back to 1, then F12 from 1
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Press(steps[i].Keys);
        EXPECT_EQ(Time::TimeScale(), steps[i].Scale) << "after step " << i;
    }
}

TEST_F(CheatsTest, TheGameRunsAtTheChosenSpeed) {
    const auto units = Korvel::Model::Models::Get<Game::Model::Unit::UnitContainer>();
    ASSERT_NE(units, nullptr);
    // No unit exists right after loading, so the game runs for up to 600 frames until the first
    // one is sent.
    ASSERT_TRUE(_game.StepUntil([&] { return !units->All.empty(); }, 600)) << "the source sends a unit";
    const std::shared_ptr<Game::Model::Unit::UnitModel> unit = units->All.front();
    _game.Step();
    // How far the first unit walks in one frame.
    const auto walk = [&] {
        // The position is copied, because the unit moves during the step below.
        const glm::vec3 before = unit->View()->GetTransform().Position();
        _game.Step();
        return glm::distance(before, unit->View()->GetTransform().Position());
    };
    const float normal = walk();
    ASSERT_GT(normal, 0.0f);

    Press(KeyCode::F11);
    // Press has already played one frame at the new speed; walk() measures the one after it. The
    // tolerance allows for float error in the positions.
    EXPECT_NEAR(walk(), 3.0f * normal, 1e-4f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 3.0f * Testing::Harness::kFrameTime);
    Press(KeyCode::F11);
    EXPECT_NEAR(walk(), normal, 1e-4f);
    Press(KeyCode::F12);
    EXPECT_NEAR(walk(), 10.0f * normal, 1e-4f);
    Press(KeyCode::P);
    EXPECT_EQ(walk(), 0.0f) << "paused";
    // The pause came at speed 10, yet play resumes at 1: the fast forward is not remembered.
    Press(KeyCode::P);
    EXPECT_NEAR(walk(), normal, 1e-4f);
}

TEST_F(CheatsTest, F1HidesTheUiAndF2ShowsItAgain) {
    auto* hud = GameUI::Get<Game::UI::HUD::HUD>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->GetGameObject().ActiveInHierarchy()) << "the level shows the HUD";
    ASSERT_TRUE(UiShown());

    Press(KeyCode::F1);
    EXPECT_FALSE(UiShown());
    // The HUD is not switched off itself; it goes inactive along with the root above it.
    EXPECT_FALSE(hud->GetGameObject().ActiveInHierarchy());
    Press(KeyCode::F1);
    EXPECT_FALSE(UiShown()) << "hiding twice keeps it hidden";
    _game.Step(10);
    EXPECT_FALSE(UiShown()) << "the UI stays hidden while the game plays on";

    Press(KeyCode::F2);
    EXPECT_TRUE(UiShown());
    EXPECT_TRUE(hud->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the UI keys leave the speed alone";
}

TEST_F(CheatsTest, AKeyHeldDownActsOnlyInTheFrameItWentDown) {
    // Press() is not used here, since it lets go after one frame and this key has to stay down for
    // five.
    Input::PressKey(KeyCode::F11);
    _game.Step(5);
    EXPECT_EQ(Time::TimeScale(), 3.0f);
    Input::ReleaseKey(KeyCode::F11);
    _game.Step();
    EXPECT_EQ(Time::TimeScale(), 3.0f);
}

TEST(CheatsWhileLoadingTest, TheKeysDoNothingUntilTheGameHasLoaded) {
    // Built without the fixture, whose SetUp would already have loaded the game.
    Testing::Harness game;
    Input::PressKey(KeyCode::F12);
    Input::PressKey(KeyCode::F1);
    game.Step();
    Input::ReleaseKey(KeyCode::F12);
    Input::ReleaseKey(KeyCode::F1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    ASSERT_NE(GameUI::Root(), nullptr);
    EXPECT_TRUE(GameUI::Root()->GetGameObject().ActiveInHierarchy());

    ASSERT_TRUE(game.Load());
    // The press made before loading was not kept for later; the key has to go down again.
    Input::PressKey(KeyCode::F12);
    game.Step();
    EXPECT_EQ(Time::TimeScale(), 10.0f) << "once loaded, the same key works";
}

}  // namespace
