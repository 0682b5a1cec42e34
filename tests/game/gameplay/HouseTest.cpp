/*
 * Plays small levels in the running game and checks how houses send, count and absorb units, grow
 * floors, light windows and end the level. Each fixture writes map 2, loads the game and starts
 * the level with the rows it is given; the tests then step frames and read the house models, their
 * views, the unit container and the flow's record of endings. One group sends units along a road,
 * one puts a source's door inside the source, and one adds units to goals directly to check the
 * arithmetic. Goals too large or too far from the road to be completed serve to keep a level open.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Material.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "game/Balance/GameHouses.h"
#include "game/Model/Vfx/ConfettiEffect.h"
#include "game/Model/Vfx/LampEffect.h"
#include "game/View/UnitView.h"
#include "korvel/Pooling/Pool.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace GameplayTesting {
namespace {

using Game::Model::House::HouseModel;
using Game::Model::House::HouseType;

// The tests compare material pointers, so they rely on loading the same path giving the same
// object.
Engine::Material* MaterialAt(const char* path) {
    return Engine::Resources::Load<Engine::Material>(path);
}

// A source at the bottom sends its units up a straight road through house 2 and into house 3 at
// the top, where the path ends. House 4 stands beside the road, out of the units' way. Houses the
// test gives no row stand idle.
class HouseLineTest : public GameplayTest {
  protected:
    // Balance overrides have to be set before this is called, because it loads the game. No frame
    // runs after StartLevel, so a test can subscribe to house events before the first unit is
    // sent.
    void Build(const std::vector<Game::Balance::HouseParam>& rows) {
        MapBuilder map(2);
        const int door = map.Point({0, 0, -3});
        const int through = map.Point({0, 0, 0});
        const int end = map.Point({0, 0, 4});
        // Only house 1 is given this path, so it is the only one on this map with a road to send
        // units along.
        const int path = map.Path({door, through, end});
        map.House(1, {0, 0, -4}, path);
        map.House(2, {0, 0, 0}, 0);
        map.House(3, {0, 0, 4}, 0);
        map.House(4, {4, 0, 0}, 0);
        WriteMap(map, 2);
        Load();
        StartLevel(2, rows);
    }
    // Until every unit has been sent and none moves any more (the path stopped or all absorbed).
    void PlayOut(int frames = 600) { Step(frames); }
};

// Houses 3 and 4 need 40 and 9 units while only 5 are sent, so the level stays open and all five
// units can reach house 2.
TEST_F(HouseLineTest, AnOrdinaryGoalCountsEveryUnitGrowsAFloorPerShareAndCompletesOnce) {
    Build({Source(1, 5, HouseType::None), Goal(2, 3, HouseType::None), Goal(3, 40, HouseType::None),
           Goal(4, 9, HouseType::None)});
    const auto goal = House(2);
    std::vector<int> damage;
    int completions = 0;
    // Three outcomes are kept apart: -1 means Complete never fired, -2 that it fired with another
    // label, and 2 that the label still showed the count from before the completing unit.
    int countShownAtCompletion = -1;
    goal->GetDamage.Subscribe([&](int value) { damage.push_back(value); });
    goal->Complete.Subscribe([&](HouseModel&) {
        ++completions;
        countShownAtCompletion = goal->View()->HpText()->Text() == "<color=#FFBD1B>2</color>/3" ? 2 : -2;
    });
    EXPECT_FALSE(goal->View()->Light()->GetGameObject().ActiveSelf()) << "a goal starts dark";
    EXPECT_EQ(goal->View()->Buildings()[0]->MainMaterial(), MaterialAt("Materials/HouseInactive"));

    PlayOut();
    EXPECT_EQ(goal->Health(), 5) << "every unit that walks in counts, past the maximum too";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(countShownAtCompletion, 2) << "Complete comes before the label is updated";
    // Five units arrive but only three gains are announced: the fourth and fifth raise Health
    // after the house is complete.
    EXPECT_EQ(damage, (std::vector<int>{1, 1, 1})) << "gains are announced until the house is complete";
    EXPECT_TRUE(goal->IsCompleted());
    EXPECT_TRUE(goal->IsConnectable());
    // The share is 3 / 3 = 1 unit per floor, so the level climbs from 1 to 4 on the first three
    // units and the last two add nothing.
    EXPECT_EQ(goal->Level(), 4) << "one floor per unit with a maximum of 3 over 3 floors";
    EXPECT_EQ(goal->View()->LastIndex(), 3);
    EXPECT_TRUE(goal->View()->Light()->GetGameObject().ActiveSelf());
    EXPECT_EQ(goal->View()->Buildings()[0]->MainMaterial(), MaterialAt("Materials/HouseInactive"))
        << "type None looks like the inactive row";
    EXPECT_EQ(goal->View()->HpText()->Text(), "<color=#FFBD1B>5</color>/3");
    EXPECT_EQ(House(4)->Health(), 0) << "a house off the road gets nothing";
}

// House 3 wants 40 units, which keeps the level open, and as an environment house it absorbs what
// gets past house 2, so its count shows how many units walked through.
TEST_F(HouseLineTest, ASimpleGoalFillsItselfOnceTouchedAndLetsTheOthersThrough) {
    SetBalance({{"GrowUpDelay", 0.25}});
    Build(
        {Source(1, 5, HouseType::None), Goal(2, 4, HouseType::Simple), Goal(3, 40, HouseType::Environment)});
    const auto goal = House(2);
    auto* trigger = goal->View()->GetGameObject().GetComponent<Engine::Collider>();
    // The condition is checked after every frame, so stepping stops on the first frame with the
    // trigger off, before the house has begun to fill. That is what makes the zero Health below
    // meaningful.
    ASSERT_TRUE(StepUntil([&] { return !trigger->Enabled(); }, 600))
        << "the first touch switches the trigger off";
    EXPECT_EQ(goal->Health(), 0) << "the touch itself adds nothing";
    EXPECT_FALSE(goal->GrowUpTimer().IsPaused());
    PlayOut();
    // Five units passed, yet the count is 4: it comes from the house's own timer, which pauses at
    // the maximum, and not from the units.
    EXPECT_EQ(goal->Health(), 4) << "it fills to its maximum and stops";
    EXPECT_TRUE(goal->IsCompleted());
    EXPECT_TRUE(goal->GrowUpTimer().IsPaused());
    EXPECT_EQ(goal->View()->Buildings()[0]->MainMaterial(), MaterialAt("Materials/HouseSimple"));
    EXPECT_EQ(goal->View()->WindowRenderers()[0]->MainMaterial(), MaterialAt("Materials/WindowWarm"));
    EXPECT_EQ(House(3)->Health(), 5) << "every unit walked on through the simple house";
}

// House 2 has no row and therefore no model, so all five units reach house 3. It is the only goal,
// so its fourth unit wins the level and the fifth is still absorbed and counted.
TEST_F(HouseLineTest, AnEnvironmentGoalAbsorbsLightsAWindowPerShareAndCelebratesAsTheLastGoal) {
    Build({Source(1, 5, HouseType::None), Goal(3, 4, HouseType::Environment)});
    const auto environment = House(3);
    EXPECT_EQ(environment->DamageToWindowOn(), 1);
    PlayOut();
    EXPECT_EQ(environment->Health(), 5);
    EXPECT_TRUE(Units()->All.empty()) << "every unit was absorbed";
    for (const auto& window : environment->View()->WindowRenderers()) {
        EXPECT_EQ(window->MainMaterial(), MaterialAt("Materials/WindowGreen"));
    }
    EXPECT_EQ(Flow()->Ends, std::vector<bool>{true});
    EXPECT_EQ(environment->Level(), 1) << "an environment house grows no floors";
    EXPECT_FALSE(environment->View()->Canvas()->GetGameObject().ActiveSelf()) << "the count is hidden";
    int confetti = 0;
    int lamps = 0;
    for (const auto& effect : Effects()->Effects()) {
        // The cast gives null for an effect of another type, so each sum counts the effects of one
        // kind.
        confetti += dynamic_cast<Game::Model::Vfx::ConfettiEffect*>(effect.Get()) != nullptr ? 1 : 0;
        lamps += dynamic_cast<Game::Model::Vfx::LampEffect*>(effect.Get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(confetti, 1);
    EXPECT_GE(lamps, 1) << "each absorbed unit flashed";
}

// Confetti belongs to the environment house; any other goal that ends the level bounces its meshes
// (never the object with its trigger, which would catch units from further away) and shows no
// confetti.
TEST_F(HouseLineTest, AnyOtherGoalThatCompletesTheLevelBouncesItsMeshesWithoutConfetti) {
    Build({Source(1, 5, HouseType::None), Goal(2, 3, HouseType::None)});
    const auto goal = House(2);
    // The root transform and its Mesh child are watched separately, because the bounce may scale
    // only the child; the trigger sits on the root.
    const Engine::Transform& house = goal->View()->transform();
    const Engine::Transform* mesh = house.Find("Mesh");
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(StepUntil([&] { return goal->IsCompleted(); }, 600));
    // Starts at the resting scale, so the later check passes only if some frame really showed the
    // mesh enlarged.
    float largest = 1.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        EXPECT_EQ(house.LocalScale(), glm::vec3(1.0f)) << "the house's trigger keeps its size";
        largest = std::max(largest, mesh->LocalScale().x);
    }
    EXPECT_GT(largest, 1.1f) << "the meshes bounced";
    EXPECT_NEAR(mesh->LocalScale().x, 1.0f, 1e-5f) << "and came back to their size";
    EXPECT_EQ(Flow()->Ends, std::vector<bool>{true});
    for (const auto& effect : Effects()->Effects()) {
        EXPECT_EQ(dynamic_cast<Game::Model::Vfx::ConfettiEffect*>(effect.Get()), nullptr);
    }
    for (const auto* confetti :
         goal->View()->GetGameObject().GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        EXPECT_FALSE(confetti->IsPlaying()) << "the house's own confetti stays packed";
    }
}

// House 4 is off the road and can never fill, so when house 3 takes its fourth unit only one of
// two goals is complete. The gameplay then calls the loss, and the single false shows that the
// fifth unit does not raise it again.
TEST_F(HouseLineTest, AnEnvironmentGoalFilledWhileAnotherIsOpenLosesTheLevelWithoutConfetti) {
    Build({Source(1, 5, HouseType::None), Goal(3, 4, HouseType::Environment), Goal(4, 9, HouseType::None)});
    PlayOut();
    EXPECT_EQ(Flow()->Ends, std::vector<bool>{false});
    // On a win the environment house hides its count; on this loss it stays visible.
    EXPECT_TRUE(House(3)->View()->Canvas()->GetGameObject().ActiveSelf());
    for (const auto& effect : Effects()->Effects()) {
        EXPECT_EQ(dynamic_cast<Game::Model::Vfx::ConfettiEffect*>(effect.Get()), nullptr);
    }
}

TEST_F(HouseLineTest, ASourceSendsItsStartCountAfterItsFirstSecondAndAnEmptyOneSendsNothing) {
    Build({Source(1, 3, HouseType::Energy), Goal(3, 40, HouseType::Environment)});
    // At 60 frames a second, 55 frames stop just short of the first second; the wait that follows
    // allows 60 more for the first unit to appear.
    Step(55);
    EXPECT_TRUE(Units()->All.empty()) << "nothing is sent in the first second";
    ASSERT_TRUE(StepUntil([this] { return !Units()->All.empty(); }, 60));
    EXPECT_FLOAT_EQ(Units()->All.front()->Speed(), 3.0f)
        << "an energy house's units walk at the energy speed";
    PlayOut();
    // Each unit sent is taken off the source's count, so 3 sent leave 0 here and 3 in house 3.
    EXPECT_EQ(House(1)->Health(), 0);
    EXPECT_EQ(House(3)->Health(), 3);
    EXPECT_EQ(House(1)->View()->HpText()->Text(), "<color=#FFBD1B>0</color>/3");
}

TEST_F(HouseLineTest, ASourceWithNothingToSendSendsNothing) {
    Build({Source(1, 0, HouseType::None), Goal(3, 40, HouseType::Environment)});
    // Five seconds at 60 frames a second, well past the first second in which no source sends.
    Step(300);
    EXPECT_TRUE(Units()->All.empty());
    EXPECT_EQ(House(3)->Health(), 0);
}

// Rows given straight to a level are not held to the asset's limits: sources of billions of units
// start the level, which parks views for no more units than a level may send, and they send as
// usual.
class HugeSourcesTest : public HouseLineTest {
  protected:
    // The counts become houses 1, 2 and so on, so a second entry turns house 2 into a source
    // without a path. House 3 is already the goal, which limits the list to two entries.
    void StartAndSend(const std::vector<std::int32_t>& counts) {
        // Created before Build so that it also captures what is logged while the level starts.
        Engine::LogCapture log;  // the map's house 2 has no path of its own
        std::vector<Game::Balance::HouseParam> rows = {Goal(3, 40, HouseType::Environment)};
        for (std::size_t i = 0; i < counts.size(); ++i) {
            rows.push_back(Source(static_cast<int>(i) + 1, counts[i], HouseType::None));
        }
        Build(rows);
        EXPECT_LE(Korvel::Pooling::Pool::GetPoolCount<Game::View::UnitView>(),
                  Game::Balance::GameHouses::MaxLevelUnits);
        ASSERT_TRUE(StepUntil([this] { return !Units()->All.empty(); }, 120));
        // Sums are 64-bit because two sources of 2,000,000,000 add up to 4,000,000,000, beyond the
        // 32-bit limit of 2,147,483,647.
        std::int64_t left = 0;
        std::int64_t given = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            left += House(static_cast<int>(i) + 1)->Health();
            given += counts[i];
        }
        // Stepping stopped at the first units, before any could be absorbed, so what the houses
        // still hold plus what is walking must equal what they were given.
        EXPECT_EQ(left + static_cast<std::int64_t>(Units()->All.size()), given);
        // The total number of errors equals the number about a missing path, so no other error was
        // logged.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), log.Count(Engine::LogLevel::Error, "has no path"));
    }
};

TEST_F(HugeSourcesTest, OneOfTwoBillionUnits) {
    // The largest round count that still fits a 32-bit integer, so this case tests the size of a
    // single source.
    StartAndSend({2'000'000'000});
}

TEST_F(HugeSourcesTest, TwoWhoseUnitsAnIntCannotSum) {
    StartAndSend({2'000'000'000, 2'000'000'000});
}

// A source whose door is inside itself.
class SourceDoorTest : public GameplayTest {
  protected:
    // The path starts at the house's own position, so each new unit appears inside the house that
    // sent it. The level has no goal, so nothing here can complete it.
    void Build(HouseType type) {
        MapBuilder map(2);
        const int door = map.Point({0, 0, 0});
        const int away = map.Point({0, 0, 5});
        map.House(1, {0, 0, 0}, map.Path({door, away}));
        WriteMap(map, 2);
        Load();
        StartLevel(2, {Source(1, 4, type)});
    }
};

TEST_F(SourceDoorTest, AnEnvironmentSourceAbsorbsItsOwnUnitAndThenSendsNoMore) {
    Build(HouseType::Environment);
    Step(300);
    EXPECT_TRUE(Units()->All.empty()) << "the unit was absorbed at its own door";
    // One of the four units was sent and absorbed, leaving 3; had the source counted it as a gain,
    // the number would be back at 4.
    EXPECT_EQ(House(1)->Health(), 3)
        << "a source gains nothing, and its newest unit is gone: no more are sent";
    // The path still holds its last unit after the container has dropped it, but that unit no
    // longer has a view.
    EXPECT_EQ(Path().LastUnit->View(), nullptr);
}

TEST_F(SourceDoorTest, AnyOtherSourceLetsItsOwnUnitsOutUnchanged) {
    Build(HouseType::None);
    Step(300);
    EXPECT_EQ(House(1)->Health(), 0);
    // No house stands at the end of this path, so all four units remain in the container.
    EXPECT_EQ(Units()->All.size(), 4u);
}

// Gains straight into a goal, without units: the floor and window arithmetic.
class HouseCountTest : public GameplayTest {
  protected:
    // The house takes its id from the row, so view and row always match. The level has no source,
    // which leaves the test's own calls and the house's generator as the ways its count can rise.
    std::shared_ptr<HouseModel> Only(const Game::Balance::HouseParam& row) {
        MapBuilder map(2);
        map.House(row.Id, {0, 0, 0}, 0);
        map.Path({map.Point({0, 0, -3})});
        WriteMap(map, 2);
        Load();
        StartLevel(2, {row});
        return House(row.Id);
    }
};

TEST_F(HouseCountTest, AConnectableGoalLevelsUpAtEveryWholeShareOfItsMaximum) {
    struct Case {
        int Id;
        int MaxCount;
        std::vector<int> LevelUps;  // counts at which a floor is gained (3 floors in all)
    };
    // The share is the maximum divided by 3 floors, rounded down but at least 1. For 10 it is 3,
    // giving floors at 3, 6 and 9 and none at 10; for 2 it is raised from 0 to 1, giving floors at
    // 1 and 2.
    const std::vector<Case> cases = {{2, 10, {3, 6, 9}}, {3, 2, {1, 2}}, {4, 3, {1, 2, 3}}};
    MapBuilder map(2);
    map.Path({map.Point({0, 0, -3})});
    std::vector<Game::Balance::HouseParam> rows;
    for (const Case& c : cases) {
        // Spread along x by id, at 6, 9 and 12, so the houses do not overlap.
        map.House(c.Id, {static_cast<float>(c.Id) * 3.0f, 0, 0}, 0);
        rows.push_back(Goal(c.Id, c.MaxCount, HouseType::None));
    }
    WriteMap(map, 2);
    Load();
    StartLevel(2, rows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.MaxCount);
        const auto goal = House(c.Id);
        EXPECT_EQ(goal->DamageToUpgrade(), std::max(1, c.MaxCount / 3));
        std::vector<int> levelUps;
        // Goes one unit past the maximum to show that the extra one adds no floor: with a maximum
        // of 2, the third unit leaves the level as it was.
        for (int count = 1; count <= c.MaxCount + 1; ++count) {
            const int before = goal->Level();
            goal->GetOneUnit(false);
            if (goal->Level() > before) {
                levelUps.push_back(count);
            }
        }
        EXPECT_EQ(levelUps, c.LevelUps);
        EXPECT_EQ(goal->View()->LastIndex(), static_cast<int>(c.LevelUps.size()));
    }
}

TEST_F(HouseCountTest, TheGeneratorRunsOnlyOnceTheHouseIsReached) {
    // One unit every half second, yet two full seconds pass without a gain until the first unit
    // makes the house connectable.
    const auto goal = Only(Goal(2, 10, HouseType::None, 0.5f));
    Step(120);
    EXPECT_EQ(goal->Health(), 0) << "not yet connectable";
    goal->GetOneUnit(false);
    Step(31);  // a little over half a second, which houses live twice: two generator ticks
    // One unit given directly plus two generator ticks.
    EXPECT_EQ(goal->Health(), 3);
}

TEST_F(HouseCountTest, AnEnvironmentHouseWithTooFewWindowsSaysSoAndKeepsCounting) {
    // Installed before the level starts, since the complaint is logged while the house is being
    // set up.
    Engine::LogCapture log;
    const auto goal = Only(Goal(3, 2, HouseType::Environment));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "needs at least one window"), 1);
    // With a maximum of 2 the share per window rounds down to 0, where the maximum of 4 in the
    // road test gave 1. Counting does not depend on it, so two units still complete the goal and
    // win the level.
    EXPECT_EQ(goal->DamageToWindowOn(), 0);
    goal->GetOneUnit(true);
    goal->GetOneUnit(true);
    EXPECT_EQ(goal->Health(), 2);
    EXPECT_EQ(Flow()->Ends, std::vector<bool>{true});
}

}  // namespace
}  // namespace GameplayTesting
