/*
 * Loses shipped levels by a known wrong swipe and checks that the reason reaches the player. The
 * harness plays to the junction, swipes and runs on until the level fails. The test then compares
 * the model's loss cause with the failed window's line and with the mark on the map: a blinking
 * lake, or an effect where the units met. A second test ends a level without a cause and expects
 * the window to open with that line hidden. The language is requested before the game loads,
 * because the window's text is compared word for word.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/TextLabel.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameEffectModel.h"
#include "game/Model/GameModel.h"
#include "game/Model/LossCause.h"
#include "game/Model/SwipeType.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Model/Unit/UnitModel.h"
#include "game/UI/LocalizedLabel.h"
#include "game/UI/Windows/LevelFailedWindow.h"
#include "game/View/HouseView.h"
#include "game/View/Path/PathView.h"
#include "game/View/UnitView.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Localization/StartLanguage.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Game::GameEvents;
using Game::Model::LossCause;
using Game::Model::SwipeType;
using Korvel::Localization::Language;
using Korvel::Localization::Localization;
using Korvel::Localization::StartLanguage;
using Testing::Harness;

// The frame limit for waiting on the loss, so a swipe that does not lose the level fails the
// assertion.
constexpr int kLevelFrames = 60 * 60;

// The failed window's line under its title.
const Game::UI::LocalizedLabel* CauseLine() {
    const auto* window = Korvel::UI::GameUI::Get<Game::UI::Windows::LevelFailedWindow>();
    if (window == nullptr) {
        return nullptr;
    }
    for (const auto* label :
         window->GetGameObject().GetComponentsInChildren<Game::UI::LocalizedLabel>(true)) {
        // The label is found by its object's name, so renaming that object in the window makes
        // this return null and fails the tests.
        if (label->GetGameObject().Name() == "Cause") {
            return label;
        }
    }
    return nullptr;
}

std::shared_ptr<Game::Model::Unit::UnitModel> Leader() {
    for (const auto& unit : Korvel::Model::Models::Get<Game::Model::Unit::UnitContainer>()->All) {
        if (unit->IsFirst) {
            return unit;
        }
    }
    return nullptr;
}

// Only active effects count, and the match is within 0.01 units, so an effect elsewhere on the map
// does not pass.
bool EffectPlayedAt(glm::vec3 where) {
    for (const auto& effect : Korvel::Model::Models::Get<Game::Model::GameEffectModel>()->Effects()) {
        if (effect && effect->GetGameObject().ActiveInHierarchy() &&
            glm::distance(effect->GetTransform().Position(), where) < 0.01f) {
            return true;
        }
    }
    return false;
}

// A missing line or text component gives an empty string, so the comparison fails with a readable
// message where a null pointer would crash.
std::string CauseText() {
    const auto* line = CauseLine();
    const auto* text = line != nullptr ? line->GetGameObject().GetComponent<Engine::TextLabel>() : nullptr;
    return text != nullptr ? text->Text() : std::string();
}

// Uses the state in the hierarchy, so a line that is itself active still counts as hidden while a
// parent is inactive.
bool CauseShown() {
    const auto* line = CauseLine();
    return line != nullptr && line->GetGameObject().ActiveInHierarchy();
}

// A shipped level lost by a known wrong swipe, and what the player is told.
struct Loss {
    // Becomes the end of the test's name, so it has to be unique in the list and use only
    // characters GoogleTest accepts there.
    const char* Name;
    int Level;
    SwipeType WrongSwipe;
    LossCause::Rule Rule;
    Language Text;
    const char* Line;
};

class LevelLostBy : public ::testing::TestWithParam<Loss> {
  protected:
    // The language is set through static calls and not through the harness, so it is put back here
    // to keep it from reaching later tests.
    void TearDown() override {
        StartLanguage::Request(Language::None);
        Localization::Reset();
    }
};

// Level 1: right sends the units straight into the lake while the house is still dark. Level 3:
// right runs round the loop and back down the road the column walks up.
TEST_P(LevelLostBy, TheFailedWindowSaysWhichRuleEndedItAndTheMapMarksWhere) {
    const Loss& loss = GetParam();
    // Has to come before the level loads, so that the game starts in this language.
    StartLanguage::Request(loss.Text);
    Harness game;
    ASSERT_TRUE(game.LoadAtLevel(loss.Level));
    ASSERT_TRUE(game.WaitForJunction());
    game.Swipe(loss.WrongSwipe);
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelFail) == 1; }, kLevelFrames));
    // Gives the window one frame after the event before its line is read.
    game.Step();

    const LossCause& cause = game.GameModel()->LastLossCause();
    EXPECT_EQ(cause.BrokenRule, loss.Rule);
    EXPECT_TRUE(CauseShown());
    EXPECT_EQ(CauseText(), loss.Line);
    if (loss.Rule == LossCause::Rule::LakeFilledEarly) {
        ASSERT_NE(cause.House.Get(), nullptr);
        EXPECT_EQ(cause.House->Id(), 3) << "the lake";
        EXPECT_EQ(cause.OpenGoals, 1) << "the house is still dark";
        EXPECT_EQ(cause.Describe(), "lake 3 filled while 1 other goal was open");
        // The lake blinks its light three times, and stays lit.
        const Engine::Transform* light = cause.House->Light();
        ASSERT_NE(light, nullptr);
        int blinks = 0;
        // Starts from the light's present state, so a light that is already on is not counted as a
        // blink. Only a change from dark to lit adds one: on, off, on counts as 1.
        bool lit = light->GetGameObject().ActiveSelf();
        for (int frame = 0; frame < 180; ++frame) {
            game.Step();
            const bool now = light->GetGameObject().ActiveSelf();
            blinks += !lit && now ? 1 : 0;  // each blink ends as the light comes back
            lit = now;
        }
        EXPECT_EQ(blinks, 3);
        EXPECT_TRUE(lit);
    } else {
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the coordinates after it open.
        EXPECT_EQ(cause.Describe().rfind("the leader ran into other units at x ", 0), 0u) << cause.Describe();
        // The leader stands where it ran in, and a burst plays there.
        ASSERT_NE(game.Path()->LastUnit, nullptr);
        EXPECT_LT(glm::distance(Leader()->View()->transform().Position(), cause.Where), 0.5f);
        EXPECT_TRUE(EffectPlayedAt(cause.Where));
    }

    // Tried again, the level has no cause until it is lost again.
    game.GameModel()->RestartLevel();
    // Read straight after the restart with no step between, so the restart itself must clear the
    // cause.
    EXPECT_EQ(game.GameModel()->LastLossCause().BrokenRule, LossCause::Rule::None);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLevels, LevelLostBy,
    ::testing::Values(Loss{"LakeEn", 1, SwipeType::Right, LossCause::Rule::LakeFilledEarly, Language::En,
                           "The lake filled before the other houses"},
                      Loss{"LakeRu", 1, SwipeType::Right, LossCause::Rule::LakeFilledEarly, Language::Ru,
                           "Озеро наполнилось раньше других домов"},
                      Loss{"CollisionEn", 3, SwipeType::Right, LossCause::Rule::UnitsCollided, Language::En,
                           "The walkers ran into each other"},
                      Loss{"CollisionRu", 3, SwipeType::Right, LossCause::Rule::UnitsCollided, Language::Ru,
                           "Путники столкнулись на дороге"}),
    [](const ::testing::TestParamInfo<Loss>& loss) { return std::string(loss.param.Name); });

// Ending the level directly skips the rules that would record a cause. The loss must still be
// reported once and the window opened once.
TEST(LossWithoutCause, TheFailedWindowOpensWithoutTheLineAndOneErrorIsLogged) {
    Harness game;
    ASSERT_TRUE(game.Load());
    // Capture starts after loading, so messages from loading do not add to the single error
    // expected below.
    Engine::LogCapture log;
    game.GameModel()->EndLevel(false);
    game.Step();
    EXPECT_EQ(game.Count(GameEvents::LevelFail), 1);
    EXPECT_EQ(game.Screens().FailedOpenedAt.size(), 1u);
    // The line still exists in the window and is only hidden, which tells this case apart from a
    // label that was not found.
    EXPECT_NE(CauseLine(), nullptr);
    EXPECT_FALSE(CauseShown());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Level 1 was lost without a cause"));
    EXPECT_EQ(game.GameModel()->LastLossCause().Describe(), "no cause given");
}

}  // namespace
