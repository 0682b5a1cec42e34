#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <sstream>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/RectTransform.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/SwipeType.h"
#include "game/UI/HUD/HUD.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"
#include "tests/testing/TempDir.h"

namespace {

using Game::GameEvents;
using Game::Model::SwipeType;
using Testing::Harness;

constexpr int kLevelFrames = 60 * 60;

Engine::RectTransform& Hand() {
    return *Korvel::UI::GameUI::Get<Game::UI::HUD::HUD>()->Hand();
}

// How the hand moves over the half second after it came up at level 1's junction.
glm::vec2 HandMovement(Harness& game) {
    EXPECT_TRUE(game.WaitForJunction());
    EXPECT_TRUE(Hand().GetGameObject().ActiveInHierarchy());
    const glm::vec2 from = Hand().AnchoredPosition();
    game.Step(30);
    return Hand().AnchoredPosition() - from;
}

// How the hand moves over the next half second.
glm::vec2 HandMovementFromHere(Harness& game) {
    const glm::vec2 from = Hand().AnchoredPosition();
    game.Step(30);
    return Hand().AnchoredPosition() - from;
}

// The swipe a drag on the screen makes: up is forward, down is back.
SwipeType SwipeOf(glm::vec2 drag) {
    if (std::abs(drag.x) > std::abs(drag.y)) {
        return drag.x > 0.0f ? SwipeType::Right : SwipeType::Left;
    }
    return drag.y > 0.0f ? SwipeType::Forward : SwipeType::Back;
}

TEST(TutorialHint, TheHandOnLevelOneDragsTheSwipeThatWinsIt) {
    Harness game;
    ASSERT_TRUE(game.Load());
    const glm::vec2 drag = HandMovement(game);
    ASSERT_GT(glm::length(drag), 50.0f) << "the hand drags, it does not only point";
    // And drags again, over and over, while the player thinks.
    game.Step(60);
    EXPECT_GT(glm::length(HandMovementFromHere(game)), 50.0f) << "the drag repeats";

    // A new player copies the drag, and wins.
    game.Swipe(SwipeOf(drag));
    game.Step();
    EXPECT_FALSE(Hand().GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelComplete) == 1; }, kLevelFrames));
    EXPECT_EQ(game.Count(GameEvents::LevelFail), 0);
}

// A copy of the shipped assets whose level 1 hint names a swipe its junction does not offer.
struct BadHint {
    const char* Name;
    const char* Hint;  // the map's "_hint" value
    const char* Said;  // what the error names
};

class TutorialBadHint : public ::testing::TestWithParam<BadHint> {
  protected:
    void SetUp() override {
        std::filesystem::copy(Harness::ProjectAssets(), _assets.Path(),
                              std::filesystem::copy_options::recursive);
        const auto map = _assets.Path() / "Maps" / "loc-1.json";
        std::ostringstream text;
        text << std::ifstream(map).rdbuf();
        std::string edited = text.str();
        const std::string from = "\"_hint\": 0";
        const std::size_t at = edited.find(from);
        ASSERT_NE(at, std::string::npos) << "level 1 has a hint";
        edited.replace(at, from.size(), std::string("\"_hint\": ") + GetParam().Hint);
        std::ofstream(map, std::ios::trunc) << edited;
    }

    Testing::TempDir _assets;
};

TEST_P(TutorialBadHint, IsOneErrorNamingTheLevelAndTheHandOnlyPoints) {
    Engine::LogCapture log;
    Harness game(_assets.Path());
    ASSERT_TRUE(game.Load());
    EXPECT_EQ(HandMovement(game), glm::vec2(0.0f));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(std::string("Level 1: the tutorial hint at junction 'j' is ") + GetParam().Said +
                             ", a way the junction does not offer"));
    // The level plays on as ever.
    game.Swipe(SwipeType::Forward);
    EXPECT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelComplete) == 1; }, kLevelFrames));
}

INSTANTIATE_TEST_SUITE_P(Level1, TutorialBadHint,
                         ::testing::Values(BadHint{"NoSuchWay", "2", "left"},
                                           BadHint{"TheWayBack", "3", "back"},
                                           BadHint{"NotASwipe", "9", "not a swipe"}),
                         [](const ::testing::TestParamInfo<BadHint>& hint) {
                             return std::string(hint.param.Name);
                         });

}  // namespace
