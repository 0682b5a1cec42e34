/*
 * Checks the lines a player draws between houses: when a line is able, how its band is laid out,
 * how it drains its source, and how it returns to the pool. A line is spawned from a house view,
 * its end is moved or attached to a target house, and the game is stepped so that trigger physics
 * reports the houses and borders it crosses. The counts, and the material that follows from them,
 * are therefore read after a step, while the band's shape is right at once. The line container
 * owns the list of lines that the later tests stop, destroy and clear.
 */
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "engine/Physics/BoxCollider.h"
#include "engine/Render/Material.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "game/MainGame.h"
#include "game/Model/Layers.h"
#include "game/Model/Line/LineContainer.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/Pool.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace GameplayTesting {
namespace {

using Game::Model::House::HouseType;
using Game::Model::Line::LineContainer;
using Game::Model::Line::LineModel;
using Game::View::LineView;

// Used for positions and directions that come out of square roots and rotations, where exact
// equality would fail on rounding.
constexpr float kTolerance = 1e-4f;

// Houses 1, 2 and 3 stand in a row up the map, 4 units apart; house 4 stands to the right of house 2.
// Lines are drawn between them and the engine's trigger physics tells each line what it crosses.
class LinesTest : public GameplayTest {
  protected:
    // Fixes the two drain intervals at 0.5 and 0.25 seconds, so the expected counts do not depend
    // on the game's own balance. The balance and the map must be in place before the load, and the
    // rows name houses by the ids given here.
    void Build(const std::vector<Game::Balance::HouseParam>& rows) {
        SetBalance({{"UnitSpawnDelay", 0.5}, {"EnergyUnitSpawnDelay", 0.25}});
        MapBuilder map(2);
        map.Path({map.Point({0, 0, -20})});
        map.House(1, {0, 0, -4}, 0);
        map.House(2, {0, 0, 0}, 0);
        map.House(3, {0, 0, 4}, 0);
        map.House(4, {4, 0, 0}, 0);
        WriteMap(map, 2);
        Load();
        StartLevel(2, rows);
    }
    void BuildGoals() {
        Build({Goal(1, 10, HouseType::None), Goal(2, 10, HouseType::None), Goal(3, 10, HouseType::None),
               Goal(4, 10, HouseType::None)});
    }

    static std::shared_ptr<LineContainer> Lines() { return Korvel::Model::Models::Get<LineContainer>(); }
    Game::View::HouseView& HouseView(int id) const { return *House(id)->View(); }
    // The position comes from the live view, so the lines aim at where the house really stands.
    glm::vec3 At(int id) const { return HouseView(id).GetTransform().Position(); }

    std::shared_ptr<LineModel> Spawn(int from) {
        std::shared_ptr<LineModel> line = Lines()->SpawnLine(HouseView(from));
        // A fatal assertion needs a function that returns void, so this one only records the
        // failure. A missing view would still be dereferenced by the callers.
        EXPECT_NE(line->View(), nullptr) << "the line comes from its template";
        return line;
    }
    // A wall on the borders' layer, standing across the map at `position`.
    Engine::GameObject& Border(glm::vec3 position, glm::vec3 size) {
        Engine::GameObject* border = Engine::GameObject::Create("Border", &Map()->View()->GetTransform());
        // The layer is what makes a line count this box as a border and not as a house.
        border->SetLayer(Game::Model::Layers::kBorders);
        border->GetTransform().SetPosition(position);
        auto* collider = border->AddComponent<Engine::BoxCollider>();
        collider->SetSize(size);
        // With a height of 1 the box reaches from 0 to 1 above its position, so it stands on the
        // floor where the band lies.
        collider->SetCenter({0.0f, 0.5f, 0.0f});
        return *border;
    }
    // The line must have its view, so this cannot be asked of a line that has been destroyed.
    static Engine::Material* Look(const LineModel& line) {
        return line.View()->MeshRenderer()->MainMaterial();
    }
    static Engine::Material* MaterialAt(const char* path) {
        return Engine::Resources::Load<Engine::Material>(path);
    }
};

TEST_F(LinesTest, ALineOverThreeHousesIsNotAbleAndLeavingOneMakesItAbleAgain) {
    BuildGoals();
    const auto line = Spawn(1);
    // The trigger calls arrive during the step; before it the new line has not yet counted the
    // house it starts on.
    Step();
    EXPECT_TRUE(line->Able());
    EXPECT_EQ(line->HouseCount(), 1) << "a new band lies on its own house";
    EXPECT_EQ(Look(*line), MaterialAt("Materials/LineAble"));

    // The limit is two houses, the source included. The end moves from z 0 to 4 and back, so the
    // count goes 2, 3, 2, and the line becomes able again from the exit call alone.
    line->SetEndPosition(At(2));
    Step();
    EXPECT_TRUE(line->Able()) << "its source and one more house";
    EXPECT_EQ(line->HouseCount(), 2);

    line->SetEndPosition(At(3));
    Step();
    EXPECT_FALSE(line->Able()) << "houses 1, 2 and 3";
    EXPECT_EQ(line->HouseCount(), 3);
    EXPECT_EQ(Look(*line), MaterialAt("Materials/LineDisabled"));

    line->SetEndPosition(At(2));
    Step();
    EXPECT_TRUE(line->Able()) << "house 3 left again";
    EXPECT_EQ(line->HouseCount(), 2);
    EXPECT_EQ(Look(*line), MaterialAt("Materials/LineAble"));
}

TEST_F(LinesTest, ALineCrossingABorderIsNotAbleUntilItHasLeftEveryBorder) {
    BuildGoals();
    // The two walls cover x from 1.9 to 2.1 and from 2.9 to 3.1. The line starts at x 0, so an end
    // at 1 crosses neither, an end at 4 crosses both, and an end at 2.5 crosses only the first.
    Border({2, 0, 0}, {0.2f, 1.0f, 3.0f});
    Border({3, 0, 0}, {0.2f, 1.0f, 3.0f});
    const auto line = Spawn(2);
    line->SetEndPosition({1, 0, 0});
    Step();
    ASSERT_TRUE(line->Able());

    line->SetEndPosition(At(4));
    Step();
    EXPECT_FALSE(line->Able()) << "two houses, but over two borders";
    EXPECT_EQ(line->BorderCount(), 2);
    EXPECT_EQ(line->HouseCount(), 2);

    // Leaving one border must not make the line able: the borders are counted, and the line stays
    // disabled until the count is 0.
    line->SetEndPosition({2.5f, 0, 0});
    Step();
    EXPECT_FALSE(line->Able()) << "still over the first border";
    EXPECT_EQ(line->BorderCount(), 1);

    line->SetEndPosition({1, 0, 0});
    Step();
    EXPECT_TRUE(line->Able());
    EXPECT_EQ(line->BorderCount(), 0);
}

TEST_F(LinesTest, ABorderDestroyedUnderALineIsForgottenAtItsNextChange) {
    BuildGoals();
    Engine::GameObject& border = Border({2, 0, 0}, {0.2f, 1.0f, 3.0f});
    const auto line = Spawn(2);
    line->SetEndPosition(At(4));
    Step();
    ASSERT_FALSE(line->Able());

    // A destroyed collider leaves without an exit call: nothing changes until the line hears more.
    Engine::Scene::Destroy(&border);
    Step(2);
    EXPECT_FALSE(line->Able());

    // The band still passes x 2, where the wall stood, so only a fresh count can drop it. Leaving
    // house 4 is the change that sets off this count, and the source alone remains.
    line->SetEndPosition({3, 0, 0});
    Step();
    EXPECT_TRUE(line->Able()) << "house 4 left: the line counts what it crosses again";
    EXPECT_EQ(line->BorderCount(), 0);
    EXPECT_EQ(line->HouseCount(), 1);
}

TEST_F(LinesTest, TheBandLiesFlatOnTheFloorFromItsHouseToThePoint) {
    BuildGoals();
    const auto line = Spawn(1);
    const Engine::Transform& band = line->View()->GetTransform();
    EXPECT_EQ(band.Parent(), Game::MainGame::LineContainer()) << "under the lines' root";
    EXPECT_EQ(band.Position(), At(1));
    // A length of zero keeps the new band from showing before it has an end point.
    EXPECT_EQ(band.LocalScale(), glm::vec3(1, 1, 0)) << "no length yet";
    EXPECT_EQ(line->CurrentHouse(), &HouseView(1));

    struct Case {
        glm::vec3 Point;
        glm::vec3 Middle;
        float Length;
        glm::vec3 Forward;
    };
    // Each case starts at house 1, at z -4. The last one is a 3-4-5 triangle: the offset (-3, 0,
    // 4) has length 5, its middle is (-1.5, 0, -2) and its direction is (-0.6, 0, 0.8). In the
    // raised case the offset (0, 6, 8) has length 10, but the direction leaves the height out.
    const std::vector<Case> cases = {
        {{0, 0, 4}, {0, 0, 0}, 8.0f, {0, 0, 1}},
        // Below the floor: stretched to the point on the floor.
        {{0, -5, 4}, {0, 0, 0}, 8.0f, {0, 0, 1}},
        {{4, 0, -4}, {2, 0, -4}, 4.0f, {1, 0, 0}},
        // Above it: the band rises to its middle but stays flat, turned about the vertical only.
        {{0, 6, 4}, {0, 3, 0}, 10.0f, {0, 0, 1}},
        {{-3, 0, 0}, {-1.5f, 0, -2}, 5.0f, {-0.6f, 0, 0.8f}},
    };
    for (const Case& test : cases) {
        line->SetEndPosition(test.Point);
        // The view stores the point unchanged even when it lies below the floor; only the drawn
        // band is limited to the floor.
        EXPECT_EQ(line->View()->EndPosition(), test.Point) << "kept as asked";
        EXPECT_LT(glm::distance(band.Position(), test.Middle), kTolerance) << test.Point.y;
        EXPECT_NEAR(band.LocalScale().z, test.Length, kTolerance);
        EXPECT_EQ(band.LocalScale().x, 1.0f);
        EXPECT_LT(glm::distance(band.Forward(), test.Forward), kTolerance) << test.Point.x;
    }
}

TEST_F(LinesTest, AnAttachedLineDrainsItsHouseOncePerIntervalWhileItHasUnits) {
    BuildGoals();
    const auto source = House(2);
    const auto line = Spawn(2);
    // Setting the target's id does not connect the line. The drain starts when the target house is
    // attached below.
    line->SetIdTo(4);
    EXPECT_FLOAT_EQ(line->SpawnUnitDelay().TargetValue(), 0.5f);

    line->SetTargetHouse(HouseView(4));
    EXPECT_TRUE(line->IsConnected());
    EXPECT_EQ(line->TargetHouse(), &HouseView(4));
    EXPECT_NEAR(line->View()->GetTransform().LocalScale().z, 4.0f, kTolerance) << "stretched to its target";
    EXPECT_EQ(source->Health(), 0) << "an empty house gives nothing";
    // The interval passes with nothing to take. The drain must stay active here, since nothing
    // attaches the line again when units arrive later.
    Step(60);
    EXPECT_EQ(source->Health(), 0);
    EXPECT_EQ(line->SpawnUnitDelay().GetState(), Game::Model::Numbers::Progress::State::Active)
        << "the drain keeps running";

    for (int i = 0; i < 3; ++i) {
        source->GetOneUnit(false);
    }
    ASSERT_EQ(source->Health(), 3);
    std::vector<int> counts;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // The health is recorded only when it changes, so the list shows each step taken. Losing
        // two units in one frame would give 3, 1, 0 and fail.
        if (counts.empty() || counts.back() != source->Health()) {
            counts.push_back(source->Health());
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0})) << "one at a time, down to nothing";
    EXPECT_EQ(source->View()->HpText()->Text(), "<color=#FFBD1B>0</color>/10");
}

TEST_F(LinesTest, ALineFromACompleteHouseTakesOnlyWhatIsAboveItsMaximum) {
    // The source starts with 6 units and its maximum is lowered to 4, so it counts as complete
    // with two to spare. Attaching takes the first at once, 6 to 5, the interval takes the second,
    // 5 to 4, and the rest of the 240 frames must take nothing.
    Game::Balance::HouseParam full = Source(1, 6, HouseType::None, 1000.0f);
    full.MaxCount = 4;
    Build({full, Goal(2, 10, HouseType::None), Goal(3, 10, HouseType::None)});
    const auto source = House(1);
    ASSERT_TRUE(source->IsCompleted());
    const auto line = Spawn(1);
    line->SetTargetHouse(HouseView(2));
    EXPECT_EQ(source->Health(), 5) << "one at once";
    Step(240);
    EXPECT_EQ(source->Health(), 4) << "then one more, and none of its maximum";
}

TEST_F(LinesTest, AnEnergyHouseIsDrainedAtTheEnergyInterval) {
    Build({Goal(1, 10, HouseType::Energy), Goal(2, 10, HouseType::Simple),
           Goal(3, 10, HouseType::Environment)});
    struct Case {
        int House;
        float Interval;
    };
    // The interval is chosen by the type of the house the line starts from: the energy house uses
    // the shorter one, the other two kinds the common one. Each round leaves its line in the
    // container.
    for (const Case& test : {Case{1, 0.25f}, Case{2, 0.5f}, Case{3, 0.5f}}) {
        EXPECT_FLOAT_EQ(Spawn(test.House)->SpawnUnitDelay().TargetValue(), test.Interval) << test.House;
    }
    const auto energy = House(1);
    for (int i = 0; i < 4; ++i) {
        energy->GetOneUnit(false);
    }
    // The first line in the list is the one spawned from house 1 in the loop above. Of the 4 units
    // one goes on attaching and two more within the 40 frames, which leaves 1.
    Lines()->All.front()->SetTargetHouse(HouseView(3));
    Step(40);
    EXPECT_EQ(energy->Health(), 1) << "one at once and one per quarter second";
}

TEST_F(LinesTest, StoppingOrDetachingALineStopsTheDrain) {
    BuildGoals();
    for (int id : {1, 2}) {
        for (int i = 0; i < 5; ++i) {
            House(id)->GetOneUnit(false);
        }
    }
    const auto first = Spawn(1);
    const auto second = Spawn(2);
    first->SetTargetHouse(HouseView(4));
    second->SetTargetHouse(HouseView(4));
    // Attaching has already cost each house one of its five units, so later losses are measured
    // from 4.
    ASSERT_EQ(House(1)->Health(), 4);
    ASSERT_EQ(House(2)->Health(), 4);

    // Only the first line is detached. The second keeps draining through the same frames, which
    // shows that time passed and that lines do not share their state.
    first->SetConnected(false);
    EXPECT_FALSE(first->IsConnected());
    Step(60);
    EXPECT_EQ(House(1)->Health(), 4) << "a detached line drains nothing";
    EXPECT_LT(House(2)->Health(), 4);

    Lines()->StopSpawnAll();
    // The health is read after the stop, so the units lost before it do not matter.
    const int left = House(2)->Health();
    Step(60);
    EXPECT_EQ(House(2)->Health(), left);
    EXPECT_TRUE(second->SpawnUnitDelay().IsPaused());
}

TEST_F(LinesTest, DestroyedLinesGoBackToThePoolAndComeBackAsNewValidLines) {
    BuildGoals();
    // The counts below work out when no band is parked at the start: the first spawn then makes a
    // new one, and destroying the line leaves 1. A band already parked would be taken out by that
    // spawn and only put back.
    const int parked = Korvel::Pooling::Pool::GetPoolCount<LineView>();
    auto line = Spawn(1);
    line->SetEndPosition(At(3));
    Step();
    ASSERT_FALSE(line->Able());
    // The band's address is kept before the destroy, because the line lets go of its view there.
    LineView* band = line->View();
    Lines()->Destroy(*line);
    EXPECT_EQ(line->View(), nullptr);
    EXPECT_TRUE(Lines()->All.empty());
    EXPECT_EQ(Korvel::Pooling::Pool::GetPoolCount<LineView>(), parked + 1);
    EXPECT_FALSE(band->GetGameObject().ActiveInHierarchy());

    // The old line was disabled over three houses when it was parked. Its counts and its material
    // must be reset on reuse, or the new line would start out disabled.
    const auto next = Spawn(2);
    EXPECT_EQ(next->View(), band) << "the parked band is used again";
    EXPECT_TRUE(next->Able());
    EXPECT_EQ(Look(*next), MaterialAt("Materials/LineAble")) << "not in the look of the line before";
    Step();
    EXPECT_EQ(next->HouseCount(), 1) << "what the old line crossed is not carried over";
    EXPECT_TRUE(next->Able());

    // This line needs a second band, as the first is in use again. Clearing the container must
    // return both.
    Spawn(3);
    Lines()->ClearAll();
    EXPECT_TRUE(Lines()->All.empty());
    EXPECT_EQ(Korvel::Pooling::Pool::GetPoolCount<LineView>(), parked + 2);
}

TEST_F(LinesTest, AHouseKnowsWhichHousesItsLinesLeadTo) {
    BuildGoals();
    Game::View::HouseView& house = HouseView(1);
    EXPECT_FALSE(house.HasLine(3));
    auto line = Spawn(1);
    // The house answers by the id the line leads to, so the id is enough here and no target needs
    // to be attached.
    line->SetIdTo(3);
    house.AddLine(line);
    EXPECT_TRUE(house.HasLine(3));
    EXPECT_FALSE(house.HasLine(2));

    Lines()->Destroy(*line);
    // The test's own reference is dropped as well, so the line can really go. The house must cope
    // with a line it was given that no longer exists.
    line.reset();
    EXPECT_FALSE(house.HasLine(3)) << "a line that is gone leads nowhere";
}

}  // namespace
}  // namespace GameplayTesting
