/*
 * Plays level 1 after one forward swipe and watches how two houses change their looks as walkers
 * arrive: the mill's sails and the lake's lamps. Each test finds its house by type, checks its
 * look before the first walker, then steps the game until the model reaches a state and compares
 * the view with it. SetUp leaves the walkers just sent off from the junction, so the starting
 * looks can still be seen.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/Render/Material.h"
#include "engine/Resources/Resources.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/SwipeType.h"
#include "game/View/HouseLook.h"
#include "game/View/HouseView.h"
#include "korvel/Model/Models.h"
#include "tests/testing/Harness.h"

namespace {

using Game::Model::House::HouseModel;
using Game::Model::House::HouseType;

// Level 1 played to its win: forward runs past the mill into the lake.
class LevelOneLooks : public ::testing::Test {
  protected:
    // An upper limit of 3600 frames for each wait, so a house that never fills fails the test
    // instead of hanging it.
    static constexpr int kLevelFrames = 60 * 60;

    void SetUp() override {
        ASSERT_TRUE(_game.Load());
        ASSERT_TRUE(_game.WaitForJunction());
        _game.Swipe(Game::Model::SwipeType::Forward);
    }

    // Houses active from the start are sources, not goals, and are passed over. The first match
    // wins; null means that the level has no such house.
    static std::shared_ptr<HouseModel> HouseOfType(HouseType type) {
        for (const auto& house : Korvel::Model::Models::Get<Game::Model::House::HouseContainer>()->All) {
            if (house->HouseParam().HouseType == type && !house->HouseParam().ActiveOnStart) {
                return house;
            }
        }
        return nullptr;
    }

    // Expects a mill whose look has sails; the test asserts that before its first call.
    static glm::quat SailsAngle(const HouseModel& mill) {
        return mill.View()->Look()->Sails()->LocalRotation();
    }

    // Whether the sails stood still over one frame.
    bool SailsRestOverAFrame(const HouseModel& mill) {
        // This moves the game on by one frame, so the order of calls matters. The rotations are
        // compared exactly: even a tiny turn counts as moving.
        const glm::quat before = SailsAngle(mill);
        _game.Step();
        return SailsAngle(mill) == before;
    }

    Testing::Harness _game;
};

TEST_F(LevelOneLooks, TheMillsSailsTurnWhileItFillsItselfAndRestOnceFull) {
    const std::shared_ptr<HouseModel> mill = HouseOfType(HouseType::Simple);
    ASSERT_NE(mill, nullptr);
    ASSERT_NE(mill->View()->Look()->Sails(), nullptr) << "the mill wears a look with sails";
    EXPECT_TRUE(SailsRestOverAFrame(*mill)) << "still before any walker reached it";
    ASSERT_TRUE(_game.StepUntil([&] { return mill->Health() > 0; }, kLevelFrames));
    // Health above 0 with the mill not yet complete is the window in which the sails should turn.
    ASSERT_FALSE(mill->IsCompleted()) << "the mill fills itself over time, not at its first walker";
    EXPECT_FALSE(SailsRestOverAFrame(*mill)) << "turning while it fills";
    ASSERT_TRUE(_game.StepUntil([&] { return mill->IsCompleted(); }, kLevelFrames));
    // One extra frame lets the view take in the completion before the sails are measured.
    _game.Step();
    EXPECT_TRUE(SailsRestOverAFrame(*mill)) << "resting once full";
}

TEST_F(LevelOneLooks, TheLakesJettyLampsLightOneByOneFromTheShoreOut) {
    const std::shared_ptr<HouseModel> lake = HouseOfType(HouseType::Environment);
    ASSERT_NE(lake, nullptr);
    const auto& lamps = lake->View()->WindowRenderers();
    ASSERT_EQ(lamps.size(), 4u);
    const Engine::Material* lit = Engine::Resources::Load<Engine::Material>("Materials/WindowGreen");
    // Counts the lit lamps from the first one up to the first dark one, then checks that no later
    // lamp is lit. For lit, lit, dark, lit it returns 2 and reports lamp 3.
    const auto litLamps = [&] {
        std::size_t count = 0;
        while (count < lamps.size() && lamps[count]->MainMaterial() == lit) {
            ++count;
        }
        for (std::size_t after = count; after < lamps.size(); ++after) {
            EXPECT_NE(lamps[after]->MainMaterial(), lit) << "lamp " << after << " lit out of order";
        }
        return count;
    };
    std::vector<std::size_t> seen{litLamps()};
    EXPECT_EQ(seen.back(), 0u) << "dark before the first walker";
    ASSERT_TRUE(_game.StepUntil(
        [&] {
            // Sampled on each call and stored only when it changes, before completion is tested,
            // so the last lamp is not missed. Two lamps lighting in one frame would leave a gap
            // such as 0, 1, 3 and fail the comparison at the end.
            if (const std::size_t now = litLamps(); now != seen.back()) {
                seen.push_back(now);
            }
            return lake->IsCompleted();
        },
        kLevelFrames));
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 3, 4})) << "one lamp at a time, all lit once full";
}

}  // namespace
