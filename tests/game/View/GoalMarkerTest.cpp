#include <gtest/gtest.h>

#include <string>

#include "engine/Render/Sprite.h"
#include "engine/Scene/GameObject.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/House/HouseModel.h"
#include "game/View/HouseView.h"
#include "korvel/Model/Models.h"
#include "tests/testing/Harness.h"

namespace {

using Testing::Harness;

// A house of a shipped level and the marker its kind shows before its first unit.
struct Marked {
    int Level;
    int HouseId;
    const char* Sprite;  // empty: no marker (a source)
};

class GoalMarker : public ::testing::TestWithParam<Marked> {};

const Game::View::HouseView* HouseView(int id) {
    for (const auto& house : Korvel::Model::Models::Get<Game::Model::House::HouseContainer>()->All) {
        if (house->HouseParam().Id == id) {
            return house->View();
        }
    }
    return nullptr;
}

TEST_P(GoalMarker, SaysWhatKindOfGoalAHouseIsFromTheStart) {
    Harness game;
    ASSERT_TRUE(game.LoadAtLevel(GetParam().Level));
    game.Step();
    const Game::View::HouseView* house = HouseView(GetParam().HouseId);
    ASSERT_NE(house, nullptr);
    const Engine::Image* marker = house->Marker();
    ASSERT_NE(marker, nullptr);
    const std::string expected = GetParam().Sprite;
    EXPECT_EQ(marker->GetGameObject().ActiveInHierarchy(), !expected.empty());
    if (!expected.empty()) {
        ASSERT_NE(marker->GetSprite(), nullptr);
        EXPECT_EQ(marker->GetSprite()->Path(), "Sprites/UI/" + expected);
    }
}

// Level 1: the source, the mill on the hill, the lake. Level 8: the energy house.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, GoalMarker,
                         ::testing::Values(Marked{1, 1, ""}, Marked{1, 2, "marker_mill"},
                                           Marked{1, 3, "marker_lake"}, Marked{8, 2, "marker_energy"}));

}  // namespace
