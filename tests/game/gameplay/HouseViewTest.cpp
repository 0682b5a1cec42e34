/*
 * Checks how a house shows its state through its count label, light, floors, windows and
 * materials. The tests write a small map, load the game and start a level, then call the view
 * directly or give units to the house model and read back the view's parts. The map is written
 * before the load, and the level start comes last because it binds the houses whose views are
 * read. A parameterized suite repeats one check over several kinds and roles of house, and a last
 * test replaces the balance rows that name the materials.
 */
#include <string>
#include <vector>

#include "engine/Render/Material.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "game/View/HouseLook.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace GameplayTesting {
namespace {

using Game::Model::House::HouseType;

// The tests compare the returned pointer with the one a renderer holds, so they rely on a path
// loading as the same material object each time.
Engine::Material* MaterialAt(const char* path) {
    return Engine::Resources::Load<Engine::Material>(path);
}

// One house of each kind of look, bound to its model, on a map of its own.
class HouseViewTest : public GameplayTest {
  protected:
    // The ids 2 and 3 tie the map's houses to the level's goal rows, so they must agree in both
    // places. The last argument of each house is its path, and 0 stands for none because a goal
    // sends no units out.
    void SetUp() override {
        MapBuilder map(2);
        map.Path({map.Point({0, 0, -3})});
        map.House(2, {0, 0, 0}, 0);
        map.House(3, {3, 0, 0}, 0);
        WriteMap(map, 2);
        Load();
        StartLevel(2, {Goal(2, 12, HouseType::Energy), Goal(3, 12, HouseType::Environment)});
    }
    Game::View::HouseView& Energy() const { return *House(2)->View(); }
    Game::View::HouseView& Environment() const { return *House(3)->View(); }
};

// The level start binds the goal of 12 with a count of 0, which gives the first text. A maximum of
// 0 drops the slash and the second number instead of printing "3/0".
TEST_F(HouseViewTest, TheCountReadsCountOverMaximumOrTheCountAloneWithoutOne) {
    EXPECT_EQ(Energy().HpText()->Text(), "<color=#FFBD1B>0</color>/12") << "bound with its count";
    Energy().SetHpText(5, 12);
    EXPECT_EQ(Energy().HpText()->Text(), "<color=#FFBD1B>5</color>/12");
    Energy().SetHpText(3, 0);
    EXPECT_EQ(Energy().HpText()->Text(), "<color=#FFBD1B>3</color>");
}

TEST_F(HouseViewTest, TheLightGrowsEvenlyAndSnapsToItsLargestScale) {
    Engine::Transform& light = *Energy().Light();
    // The light is hidden and given a known scale first, so the call has to both show it and add
    // to it: 0.5 plus 2 steps of 0.2 gives 0.9.
    light.GetGameObject().SetActive(false);
    light.SetLocalScale({0.5f, 0.5f, 0.5f});
    Energy().IncLightSize(0.2f, 2);
    EXPECT_TRUE(light.GetGameObject().ActiveSelf()) << "growing shows the light";
    EXPECT_NEAR(light.LocalScale().x, 0.9f, 1e-5f);
    // The axes start uneven on purpose. One step of 0.2 takes them to 0.6, 1.1 and 0.8, and since
    // y has passed 1 all three become exactly 1, which is why the comparison needs no tolerance.
    light.SetLocalScale({0.4f, 0.9f, 0.6f});
    Energy().IncLightSize(0.2f, 1);
    EXPECT_EQ(light.LocalScale(), glm::vec3(1.0f)) << "past the maximum every axis takes the maximum";

    // The scale is copied by value before the call, because the transform reference would show any
    // change on both sides of the comparison.
    Engine::Transform& still = *Environment().Light();
    const glm::vec3 before = still.LocalScale();
    Environment().IncLightSize(0.2f, 3);
    EXPECT_EQ(still.LocalScale(), before) << "an environment house's light does not grow";
}

TEST_F(HouseViewTest, AFloorGoesUpWithTheRoofAndTheLabelAndComesDownToWhereItWas) {
    Game::View::HouseView& view = Energy();
    // The heights are read before growing, so the way down can be compared with where this look
    // really started and not with fixed numbers.
    const float roofBefore = view.Ceiling()->LocalPosition().y;
    const float labelBefore = view.Canvas()->LocalPosition().y;
    // The first floor switches on part 0 and raises it from 0 to 0.4. The roof ends at the same
    // 0.4, while the label moves by 0.25 from its own height. The index counts the floors shown,
    // so it is 1 while the part used is number 0.
    view.Grow(1, true);
    Engine::Transform& part = *view.Parts()[0];
    EXPECT_TRUE(part.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(part.LocalPosition().y, 0.4f);
    EXPECT_FLOAT_EQ(view.Ceiling()->LocalPosition().y, 0.4f);
    EXPECT_FLOAT_EQ(view.Canvas()->LocalPosition().y, labelBefore + 0.25f);
    EXPECT_EQ(view.LastIndex(), 1);
    // Shrinking takes the same count and must undo each of the four changes, or repeated gains and
    // losses would let the roof and the label drift.
    view.Grow(1, false);
    EXPECT_FALSE(part.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(part.LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(view.Ceiling()->LocalPosition().y, roofBefore);
    EXPECT_FLOAT_EQ(view.Canvas()->LocalPosition().y, labelBefore);
    EXPECT_EQ(view.LastIndex(), 0);

    Environment().Grow(2, true);
    EXPECT_EQ(Environment().LastIndex(), 0) << "an environment house grows no floors";
}

TEST_F(HouseViewTest, MoreFloorsThanPartsAreRefusedWithOneError) {
    // The capture is created before the call so that it sees the error. This house has three parts
    // and five floors are asked for: the index ends at 3, and the two floors too many share a
    // single message.
    Engine::LogCapture log;
    Energy().Grow(5, true);
    EXPECT_EQ(Energy().LastIndex(), 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "floor parts"), 1);
}

TEST_F(HouseViewTest, WindowsLightInOrderAndNoFurtherThanTheLast) {
    Game::View::HouseView& view = Environment();
    const auto& windows = view.WindowRenderers();
    ASSERT_EQ(windows.size(), 4u);
    // Six calls are made for four windows, so the last two have no window left to light and must
    // not run past the end of the list. The materials are read only after all the calls.
    for (std::size_t i = 0; i < windows.size() + 2; ++i) {
        view.ActiveWindow();
    }
    for (const auto& window : windows) {
        EXPECT_EQ(window->MainMaterial(), MaterialAt("Materials/WindowGreen"));
    }
}

TEST_F(HouseViewTest, AWindowWithTwoMaterialsTakesTheLookInItsSecondSlotAndGainsInItsFirst) {
    Game::View::HouseView& view = Energy();
    Engine::MeshRenderer& window = *view.WindowRenderers()[0];
    // Both slots get the roof material, which neither look uses, so a slot that was written to can
    // be told from one that was left alone.
    window.SetMaterials({MaterialAt("Materials/Roof"), MaterialAt("Materials/Roof")});
    view.SetActiveMaterial(true);
    EXPECT_EQ(window.Materials()[0].Get(), MaterialAt("Materials/Roof"));
    EXPECT_EQ(window.Materials()[1].Get(), MaterialAt("Materials/WindowBright"));
    EXPECT_EQ(view.Buildings()[0]->MainMaterial(), MaterialAt("Materials/HouseEnergy"));
    // Going back to inactive again writes the second slot only, while the gain of a unit below
    // writes the first. Code that changes one of these paths must not assume they share a slot.
    view.SetActiveMaterial(false);
    EXPECT_EQ(window.Materials()[1].Get(), MaterialAt("Materials/WindowDark"));

    House(2)->GetOneUnit(false);  // the first gain lights the house and its windows
    EXPECT_EQ(window.Materials()[0].Get(), MaterialAt("Materials/WindowBright"));
    EXPECT_TRUE(view.Light()->GetGameObject().ActiveSelf());
}

// Each kind of house, as a goal or as the source the walkers set out from, wears a look of its own;
// a kind without one wears the plain look of its role.
struct LookCase {
    // This becomes the suffix of the test's name, so it must be unique in the suite and made of
    // letters and digits.
    const char* Name;
    HouseType Type;
    // Chooses both the map and the level row: a source gets a path for its walkers and a source
    // row, a goal gets path 0 and a goal row.
    bool Source;
    HouseType LookType;  // the kind the worn look was made for
    std::size_t Floors;
    std::size_t Windows;
};

// The game fixture already derives from the test base class, so only the parameter interface is
// added to it here.
class HouseKindLookTest : public GameplayTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(HouseKindLookTest, AHouseWearsTheLookOfItsKindAndRoleAndDrivesItsParts) {
    const LookCase& kind = GetParam();
    MapBuilder map(2);
    // The path is created for goals too, but only a source is given its id in the next call.
    const int path = map.Path({map.Point({0, 0, -3})});
    map.House(2, {0, 0, 0}, kind.Source ? path : 0);
    WriteMap(map, 2);
    Load();
    StartLevel(2, {kind.Source ? Source(2, 10, kind.Type) : Goal(2, 12, kind.Type)});
    Game::View::HouseView& view = *House(2)->View();

    // Searching the whole house finds looks that were put on and left behind, which asking the
    // view for its current look would miss.
    const auto looks = view.GetGameObject().GetComponentsInChildren<Game::View::HouseLook>(true);
    ASSERT_EQ(looks.size(), 1u) << "one look is put on, not one of each";
    const Game::View::HouseLook* look = view.Look();
    ASSERT_EQ(look, looks[0]);
    EXPECT_TRUE(look->Dresses(kind.LookType, kind.Source));
    EXPECT_TRUE(look->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(view.Parts().size(), kind.Floors);
    EXPECT_EQ(view.WindowRenderers().size(), kind.Windows);
    for (const auto& window : view.WindowRenderers()) {
        ASSERT_TRUE(window);
        // A window outside the look would mean that the view still drives the renderers of another
        // look.
        EXPECT_TRUE(window->GetTransform().IsChildOf(look->GetTransform())) << "the worn look's own windows";
    }
    EXPECT_FLOAT_EQ(view.Canvas()->LocalPosition().y, look->LabelHeight()) << "the label over this look";
}

// Both depots expect the look made for None with 3 floors and 11 windows, though their own types
// are Simple and Energy: a source falls back to the plain look of its role. The cottage is also
// None but a goal, and has 8 windows, so the role matters as well as the type.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HouseKindLookTest,
    ::testing::Values(LookCase{"Mill", HouseType::Simple, false, HouseType::Simple, 3, 4},
                      LookCase{"LanternHouse", HouseType::Energy, false, HouseType::Energy, 3, 9},
                      LookCase{"Lake", HouseType::Environment, false, HouseType::Environment, 0, 4},
                      LookCase{"Cottage", HouseType::None, false, HouseType::None, 3, 8},
                      LookCase{"DepotOfSimple", HouseType::Simple, true, HouseType::None, 3, 11},
                      LookCase{"DepotOfEnergy", HouseType::Energy, true, HouseType::None, 3, 11}),
    [](const ::testing::TestParamInfo<LookCase>& kindInfo) { return std::string(kindInfo.param.Name); });

class HouseLookTest : public GameplayTest {};

TEST_F(HouseLookTest, AHouseTypeWithoutALookRowHasNoMaterials) {
    // The table is cut down to the row of type 0 before the game loads, which leaves the energy
    // house of this level without a row.
    SetBalance({{"HouseVisuals", nlohmann::ordered_json::array({{{"HouseType", 0},
                                                                 {"Building", "Materials/HouseInactive"},
                                                                 {"Window", "Materials/WindowDark"}}})}});
    MapBuilder map(2);
    map.Path({map.Point({0, 0, -3})});
    map.House(2, {0, 0, 0}, 0);
    WriteMap(map, 2);
    Load();
    StartLevel(2, {Goal(2, 12, HouseType::Energy)});
    Game::View::HouseView& view = *House(2)->View();
    EXPECT_EQ(view.Buildings()[0]->MainMaterial(), MaterialAt("Materials/HouseInactive"));
    // Until the first unit the house wears the material of the one row there is. The gain makes it
    // look for the row of its own type, and finding none clears the materials to null instead of
    // keeping the old ones.
    House(2)->GetOneUnit(false);
    EXPECT_EQ(view.Buildings()[0]->MainMaterial(), nullptr);
    EXPECT_EQ(view.WindowRenderers()[0]->MainMaterial(), nullptr);
}

}  // namespace
}  // namespace GameplayTesting
