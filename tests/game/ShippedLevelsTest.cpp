#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Render/Camera.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"
#include "game/Balance/GameBalance.h"
#include "game/Enums/GameEvents.h"
#include "game/GameCamera.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/SwipeType.h"
#include "game/UI/HUD/HUD.h"
#include "game/View/HouseView.h"
#include "game/View/Path/ArrowView.h"
#include "game/View/Path/PathPoint.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Game::GameEvents;
using Game::Model::SwipeType;
using Testing::Harness;

constexpr int kLevelFrames = 60 * 60;

std::shared_ptr<Game::Model::House::HouseModel> House(int id) {
    for (const auto& house : Korvel::Model::Models::Get<Game::Model::House::HouseContainer>()->All) {
        if (house->HouseParam().Id == id) {
            return house;
        }
    }
    return nullptr;
}

const Game::Balance::GameBalance& Balance() {
    return *Game::Balance::GameBalance::Instance();
}

// Level 1 teaches the swipe: the hand shows at its one junction the first time the path waits there.
TEST(ShippedLevels, LevelOnesTutorialHandPointsAtItsFirstJunction) {
    Harness game;
    ASSERT_TRUE(game.Load());
    auto* hud = Korvel::UI::GameUI::Get<Game::UI::HUD::HUD>();
    ASSERT_TRUE(game.WaitForJunction());
    const Game::View::Path::PathPoint* junction = game.Path()->CurrentPathPoint();
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(game.Path()->PathElements.size(), 2u) << "the first stretch ends at the first junction";
    ASSERT_TRUE(hud->Hand()->GetGameObject().ActiveInHierarchy());

    const glm::vec3 viewport = Game::GameCamera::EngineCam()->WorldToViewportPoint(
        junction->GetGameObject().GetTransform().Position());
    const glm::vec2 onCanvas = hud->Hand()->AnchoredPosition();
    // The HUD's canvas is the 1242 x 2688 reference screen, its origin in the middle; the hand stands
    // a little below the point it shows.
    EXPECT_NEAR(onCanvas.x, (viewport.x - 0.5f) * 1242.0f, 1.0f);
    EXPECT_LT(onCanvas.y, (viewport.y - 0.5f) * 2688.0f);
    EXPECT_GT(onCanvas.y, (viewport.y - 0.5f) * 2688.0f - 200.0f);

    game.Swipe(SwipeType::Forward);
    EXPECT_FALSE(hud->Hand()->GetGameObject().ActiveInHierarchy()) << "gone with the choice";
}

// Level 3's two houses fill themselves once touched; the second to fill ends the level.
TEST(ShippedLevels, HousesAnswerTheirGainsAndTheLastGoalCelebrates) {
    Harness game;
    ASSERT_TRUE(game.LoadAtLevel(3));
    ASSERT_TRUE(game.WaitForJunction());

    // The arrows pulse while they wait and come back to their size once the choice is made.
    const std::vector<Game::View::Path::ArrowView*> shown =
        game.Path()
            ->CurrentPathPoint()
            ->GetGameObject()
            .GetComponentsInChildren<Game::View::Path::ArrowView>();
    ASSERT_FALSE(shown.empty());
    const glm::vec3 rest = shown.front()->GetGameObject().GetTransform().LocalScale();
    game.Step(static_cast<int>(Balance().ArrowPulseDuration * 60.0f));
    EXPECT_GT(shown.front()->GetGameObject().GetTransform().LocalScale().x, rest.x * 1.1f) << "swollen";
    game.Swipe(SwipeType::Left);
    EXPECT_EQ(shown.front()->GetGameObject().GetTransform().LocalScale(), rest) << "at rest once hidden";

    // The first house's label swells with its gains and settles; its floors grow up out of the
    // ones below.
    auto first = House(2);
    Game::View::HouseView* view = first->View();
    Engine::Transform& label = view->HpText()->GetGameObject().GetTransform();
    const glm::vec3 labelRest = label.LocalScale();
    ASSERT_TRUE(game.StepUntil([&] { return first->Health() > 0; }, kLevelFrames));
    game.Step();
    EXPECT_GT(label.LocalScale().x, labelRest.x) << "the label pops";
    ASSERT_TRUE(game.StepUntil([&] { return view->LastIndex() == 1; }, kLevelFrames));
    Engine::Transform& storey = view->Parts()[0]->GetChild(0);
    const float grown = storey.LocalScale().y;
    game.Step(static_cast<int>((Balance().FloorRiseDuration + Balance().CountPopDuration) * 60.0f) + 2);
    EXPECT_LT(grown, storey.LocalScale().y) << "the new floor was still growing";

    // The house touched second fills second and ends the level: its building bounces. Neither
    // throws confetti, which is the environment houses' celebration.
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelComplete) == 1; }, kLevelFrames));
    const Engine::Transform* mesh = House(3)->View()->transform().Find("Mesh");
    ASSERT_NE(mesh, nullptr);
    game.Step(static_cast<int>(Balance().CompleteBounceDuration * 30.0f));
    EXPECT_GT(mesh->LocalScale().x, 1.05f) << "the house that finished the level bounces";
    for (int id : {2, 3}) {
        ASSERT_NE(House(id)->HouseParam().HouseType, Game::Model::House::HouseType::Environment);
        const auto* confetti =
            House(id)->View()->GetGameObject().GetComponentInChildren<Engine::ParticleSystem>();
        ASSERT_NE(confetti, nullptr);
        EXPECT_FALSE(confetti->IsPlaying()) << "house " << id;
    }
}

}  // namespace
