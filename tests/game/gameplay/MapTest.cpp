/*
 * Checks how the map model builds a map from its template, what it does when the template is
 * missing, and that house labels face the camera. Templates are written under a numeric id before
 * the load, and the model is then asked for a map by that id. The view it creates is a copy, so
 * changes made while playing must not reach the template.
 */
#include <glm/geometric.hpp>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "game/GameCamera.h"
#include "game/MainGame.h"
#include "game/View/Road/RoadView.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace GameplayTesting {
namespace {

using Game::Model::House::HouseType;

class MapModelTest : public GameplayTest {};

TEST_F(MapModelTest, AMapIsAFreshCopyOfItsTemplateUnderTheGameRoot) {
    MapBuilder map(7);
    map.Path({map.Point({0, 0, -3})});
    map.House(5, {0, 0, 0}, 0);
    map.House(6, {2, 0, 0}, 0);
    map.Road({0, 0, -1});
    WriteMap(map, 7);
    Load();
    Map()->InitView(7);
    Game::View::MapView* view = Map()->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Id(), 7);
    EXPECT_EQ(view->GetTransform().Parent(), Game::MainGame::Root());
    EXPECT_EQ(view->Model(), Map());
    EXPECT_EQ(view->Roads().size(), 1u);
    EXPECT_EQ(view->Path()->PathState(), Game::View::Path::PathState::Move);
    const auto houses = view->FindHouses();
    ASSERT_EQ(houses.size(), 2u);
    EXPECT_EQ(houses[0]->Id(), 5) << "in hierarchy order";
    EXPECT_EQ(houses[1]->Id(), 6);
    // The houses are searched for again on each call, so switching one off changes the next result
    // without any notice to the view.
    houses[1]->GetGameObject().SetActive(false);
    EXPECT_EQ(view->FindHouses().size(), 1u) << "only houses that are active count";

    // Growth stays with the copy: a second copy starts from the authored stretch again.
    view->Path()->AddPathElements({view->Path()->PathElements[0]});
    Map()->Destroy();
    Step();
    EXPECT_EQ(Map()->View(), nullptr);
    Map()->InitView(7);
    EXPECT_EQ(Map()->View()->Path()->PathElements.size(), 1u);
}

TEST_F(MapModelTest, AMissingMapIsReportedAndLeavesTheMapThatWasShown) {
    MapBuilder map(2);
    map.Path({map.Point({0, 0, -3})});
    WriteMap(map, 2);
    Load();
    Map()->InitView(2);
    Game::View::MapView* shown = Map()->View();
    // The capture starts after map 2 is up, so it holds only the messages of the failed request.
    // Map 3 was never written; the request must end in one error and keep the old view, not a null
    // one.
    Engine::LogCapture log;
    Map()->InitView(3);
    EXPECT_TRUE(log.Contains("Maps/loc-3"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Null prefab"), 1);
    EXPECT_EQ(Map()->View(), shown);
}

TEST_F(MapModelTest, TheCountLabelFacesTheWayTheCameraLooks) {
    MapBuilder map(2);
    map.Path({map.Point({0, 0, -3})});
    map.House(2, {0, 0, 0}, 0);
    WriteMap(map, 2);
    Load();
    StartLevel(2, {Goal(2, 4, HouseType::None)});
    const glm::vec3 label = House(2)->View()->Canvas()->Forward();
    const glm::vec3 camera = Game::GameCamera::EngineCam()->GetTransform().Forward();
    // Both vectors have length 1, so the product is the cosine of the angle between them; 0.9999
    // allows a little under one degree.
    EXPECT_GT(glm::dot(label, camera), 0.9999f);
}

}  // namespace
}  // namespace GameplayTesting
