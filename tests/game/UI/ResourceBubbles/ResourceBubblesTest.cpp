/*
 * Drives the loaded game through a harness, asks the bubble container for bursts of Soft bubbles
 * and checks how many appear, where they start and where they go. SetUp aims the burst at the
 * HUD's level bar, so the last test clears that target to see the game choose it. Game time moves
 * when a test steps the harness, which lets the checks look at chosen moments of the delay, the
 * burst and the flight. A test that shows a second burst lands the first one before it, since the
 * container lists its live bubbles together and the counts would otherwise add up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/Input/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "game/Balance/GameHouses.h"
#include "game/GameResources.h"
#include "game/Model/GameModel.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/SwipeType.h"
#include "game/UI/HUD/HUD.h"
#include "game/UI/Progress/ProgressItemUI.h"
#include "game/UI/ResourceBubbles/ResourceBubbleUI.h"
#include "game/UI/ResourceBubbles/ResourceBubblesContainer.h"
#include "game/View/HouseView.h"
#include "game/View/MapView.h"
#include "korvel/Pooling/Pool.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Game::UI::ResourceBubbles::BubbleTypes;
using Game::UI::ResourceBubbles::ResourceBubblesContainer;
using Game::UI::ResourceBubbles::ResourceBubbleSetup;
using Game::UI::ResourceBubbles::ResourceBubbleUI;
using Korvel::UI::GameUI;

// Drops z, so that places on the UI can be compared with the 2D points that Show takes and
// MiddlePos and TargetPos return.
glm::vec2 WorldXY(const Engine::Component& component) {
    const glm::vec3 at = component.GetTransform().Position();
    return {at.x, at.y};
}

// Reward bubbles on the shipped game's UI, flying to the HUD's progress bar.
class ResourceBubblesTest : public ::testing::Test {
  protected:
    // Fixed steps of 10 ms, so that the bubbles' times fall on whole frames.
    static constexpr float kStep = 0.01f;

    // The game has to load first: the container and the HUD are looked up in the UI registry, and
    // the helpers below dereference the result without a check. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        ASSERT_TRUE(_game.Load());
        ASSERT_NE(SoftSetup(), nullptr) << "the container is authored with a burst of Soft bubbles";
        SoftSetup()->Target = Bar();
    }

    ResourceBubblesContainer& Bubbles() const { return *GameUI::Get<ResourceBubblesContainer>(); }
    ResourceBubbleSetup* SoftSetup() const { return Bubbles().Setup(BubbleTypes::Soft); }
    Engine::RectTransform* Bar() const {
        return GameUI::Get<Game::UI::HUD::HUD>()->LevelProgression()->uiRect();
    }
    // The quotient of two floats can land just beside a whole number, so it is rounded instead of
    // cut off: Wait(0.3f) makes 30 steps.
    void Wait(float seconds) { _game.Step(static_cast<int>(std::lround(seconds / kStep)), kStep); }
    // Every bubble of the burst has arrived.
    void Land() { Wait(1.0f); }

    Testing::Harness _game;
};

// The number of bubbles is Count divided by Conversion, rounded down, then held between 1 and Max.
// A count of zero or less skips that lower bound and shows nothing.
TEST_F(ResourceBubblesTest, ABurstShowsTheRewardOverTheConversionAtLeastOneAtMostMax) {
    struct Case {
        double Count;
        int Conversion;
        int Max;
        std::size_t Bubbles;
    };
    // Traced: 25 / 10 gives 2; 25 / 1 gives 25, cut to the Max of 10; 3 / 10 gives 0, raised to 1;
    // 40 / 1 is cut to 6; 0 and -5 give no bubbles.
    for (const Case& c : {Case{25, 10, 10, 2}, Case{25, 1, 10, 10}, Case{3, 10, 10, 1}, Case{40, 1, 6, 6},
                          Case{0, 1, 10, 0}, Case{-5, 1, 10, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << c.Count << " with Conversion " << c.Conversion << ", Max " << c.Max);
        SoftSetup()->Conversion = c.Conversion;
        SoftSetup()->Max = c.Max;
        Bubbles().Show(BubbleTypes::Soft, c.Count, {300.0f, 500.0f});
        // Counted before any step, so bubbles still waiting out their delay are included.
        EXPECT_EQ(Bubbles().Bubbles().size(), c.Bubbles);
        // The burst must be gone before the next case, or its bubbles would be counted with the
        // new ones.
        Land();
        EXPECT_TRUE(Bubbles().Bubbles().empty());
    }
    // Bursts of up to ten bubbles have run by now; one that was not handed back would leave the
    // pool short of its prewarmed number.
    EXPECT_EQ(Korvel::Pooling::Pool::GetPoolCount<ResourceBubbleUI>(),
              ResourceBubblesContainer::kPooledBubbles)
        << "every bubble went back to the pool";
}

TEST_F(ResourceBubblesTest, ASoftBubbleShowsThePictureNamedAfterItsType) {
    const Game::GameResources* resources = Game::GameResources::Instance();
    ASSERT_NE(resources, nullptr);
    Engine::Sprite* icon = resources->GetSprite("IconSoft");
    // An icon equal to the placeholder would let the comparison below pass without the real
    // picture, so that case is ruled out first.
    ASSERT_NE(icon, resources->Placeholder()) << "the shipped registry has the Soft bubble's picture";
    Bubbles().Show(BubbleTypes::Soft, 3.0, {300.0f, 500.0f});
    // Without this the loop could run zero times and the test would pass having checked nothing.
    ASSERT_FALSE(Bubbles().Bubbles().empty());
    for (const auto& bubble : Bubbles().Bubbles()) {
        ASSERT_NE(bubble->Image(), nullptr);
        EXPECT_EQ(bubble->Image()->GetSprite(), icon);
    }
    Land();
}

// Follows one burst along its timeline. With steps of 0.01 s the checks fall at 0.01, 0.03, 0.05,
// 0.07 and 0.09 s for the staggered starts, at 0.39 s for the rest between burst and flight, and
// at 0.59 s for the first bubble's flight.
TEST_F(ResourceBubblesTest, TheBubblesStartOneAfterAnotherBurstToTheirOwnPointsAndFlyToTheTarget) {
    const glm::vec2 start(400.0f, 900.0f);
    Bubbles().Show(BubbleTypes::Soft, 5.0, start);
    // A copy of the list, so the indices keep naming the same bubbles whatever the container does
    // with its own list.
    const auto bubbles = Bubbles().Bubbles();
    // Five bubbles for a count of 5 rely on the authored setup: one bubble per unit and a maximum
    // of at least five.
    ASSERT_EQ(bubbles.size(), 5u);
    for (const auto& bubble : bubbles) {
        EXPECT_FALSE(bubble->GetGameObject().ActiveSelf()) << "hidden until its delay has passed";
    }
    // Bubble i starts after i × 0.02 s: half a delay later, it and those before it are up.
    for (std::size_t shown = 1; shown <= bubbles.size(); ++shown) {
        // One step reaches 0.01 s, past bubble 0's delay of 0; two more reach 0.03 s, past bubble
        // 1's 0.02 s but short of bubble 2's 0.04 s. Checking between the start times keeps float
        // rounding from deciding the result.
        _game.Step(shown == 1 ? 1 : 2, kStep);
        for (std::size_t i = 0; i < bubbles.size(); ++i) {
            EXPECT_EQ(bubbles[i]->GetGameObject().ActiveSelf(), i < shown)
                << "bubble " << i << " at step " << shown;
        }
    }
    // All have burst out (the last after 0.08 + 0.2 s) and none has set off again (the first at 0.4 s).
    Wait(0.3f);
    std::vector<glm::vec2> points;
    for (const auto& bubble : bubbles) {
        EXPECT_EQ(bubble->CurrentPhase(), ResourceBubbleUI::Phase::Second);
        EXPECT_NEAR(glm::distance(WorldXY(*bubble), bubble->MiddlePos()), 0.0f, 1e-3f)
            << "resting at its point";
        // The point a bubble bursts to lies within Range of the start; the small slack absorbs
        // float rounding.
        EXPECT_LE(glm::distance(bubble->MiddlePos(), start), static_cast<float>(Bubbles().Range()) + 1e-3f);
        EXPECT_EQ(bubble->TargetPos(), WorldXY(*Bar())) << "every bubble heads for the same target";
        points.push_back(bubble->MiddlePos());
    }
    EXPECT_NE(points[0], points[1]) << "each bubble bursts to a point of its own";

    // Half way through its flight the first bubble is on its way from its point to the target.
    Wait(0.2f);
    const glm::vec2 from = bubbles[0]->MiddlePos();
    const glm::vec2 to = WorldXY(*Bar());
    const glm::vec2 at = WorldXY(*bubbles[0]);
    // The two partial distances add up to the whole one only when the bubble is on the straight
    // line between the ends. With ends 100 apart, a bubble half way but 10 to the side would give
    // about 102 and fail.
    EXPECT_NEAR(glm::distance(from, at) + glm::distance(at, to), glm::distance(from, to), 0.5f);
    // The sum above also holds at either end, so these two lines make sure that the bubble has
    // left its point and has not arrived yet.
    EXPECT_GT(glm::distance(at, from), 1.0f);
    EXPECT_GT(glm::distance(at, to), 1.0f);

    bool arrived = false;
    // Subscribed while the bubble is still flying, because the event comes on arrival. The handler
    // writes to a local, so the landing has to happen within this test.
    bubbles[0]->OnEventCompleted.Subscribe([&](ResourceBubbleUI&) { arrived = true; });
    Land();
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(Bubbles().Bubbles().empty());
}

// Show without a position takes its start from the pointer, and each half of the test puts the
// pointer somewhere else before asking for one bubble.
TEST_F(ResourceBubblesTest, ARewardFromThePointerStartsAtTheButtonUnderItElseAtTheScreenCentre) {
    const glm::vec2 centre(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                           static_cast<float>(Engine::Screen::Height()) * 0.5f);
    // Near the left edge at mid height there is no button, so the start falls back to the centre.
    Engine::Input::SetMousePosition({5.0f, centre.y});
    // A frame passes between moving the pointer and Show, so that the game has run with the new
    // position.
    _game.Step(1, kStep);
    Bubbles().Show(BubbleTypes::Soft, 1);
    ASSERT_EQ(Bubbles().Bubbles().size(), 1u);
    // No step has run since Show, so the bubble is still exactly at its start and the comparison
    // needs no tolerance.
    EXPECT_EQ(WorldXY(*Bubbles().Bubbles()[0]), centre);
    Land();

    const Korvel::UI::BaseButton& restart = *GameUI::Get<Game::UI::HUD::HUD>()->RestartButton();
    const auto corners = dynamic_cast<const Engine::RectTransform&>(restart.GetTransform()).WorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their mean is the middle of the button wherever
    // its pivot is.
    Engine::Input::SetMousePosition((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    _game.Step(1, kStep);
    Bubbles().Show(BubbleTypes::Soft, 1);
    ASSERT_EQ(Bubbles().Bubbles().size(), 1u);
    EXPECT_EQ(WorldXY(*Bubbles().Bubbles()[0]), WorldXY(restart));
}

TEST_F(ResourceBubblesTest, AGoalHouseThatCompletesSendsItsUnitsAsBubblesToTheProgressBar) {
    SoftSetup()->Target = nullptr;  // the game points the bubbles at the bar itself
    ASSERT_TRUE(_game.WaitForJunction());
    _game.Swipe(Game::Model::SwipeType::Forward);
    // Stepping stops at the first frame with bubbles, before they can land, so the house and its
    // burst are examined together.
    ASSERT_TRUE(_game.StepUntil([this] { return !Bubbles().Bubbles().empty(); }, 1200))
        << "level 1's goal completes when it is won";

    // The goal that has just completed (the sources are complete from the start).
    const Game::View::HouseView* goal = nullptr;
    for (const Game::View::HouseView* house : _game.Map()->FindHouses()) {
        const auto model = house->Model();
        if (model != nullptr && model->IsCompleted() && !model->HouseParam().ActiveOnStart) {
            // A second match would find goal already set and fail here, so the checks after the
            // loop refer to a single house.
            EXPECT_EQ(goal, nullptr) << "one goal has completed";
            goal = house;
            // One bubble per unit of the house's MaxCount, capped by the setup: with a Max of 10,
            // a house for 8 sends 8 and one for 15 sends 10.
            EXPECT_EQ(Bubbles().Bubbles().size(),
                      static_cast<std::size_t>(std::min(model->HouseParam().MaxCount, SoftSetup()->Max)));
        }
    }
    ASSERT_NE(goal, nullptr);
    // The house stands in the world while the bubbles live on the UI, so its position is projected
    // to the screen before distances are taken.
    const glm::vec3 onScreen = Engine::Camera::Main()->WorldToScreenPoint(goal->GetTransform().Position());
    for (const auto& bubble : Bubbles().Bubbles()) {
        EXPECT_LE(glm::distance(bubble->MiddlePos(), glm::vec2(onScreen)),
                  static_cast<float>(Bubbles().Range()) + 1e-3f)
            << "the burst starts at the house";
        EXPECT_EQ(bubble->TargetPos(), WorldXY(*Bar()));
    }
}

}  // namespace
