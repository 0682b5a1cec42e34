/*
 * Runs units along small roads built for the occasion and checks what they do to the tiles, the
 * level, the pool and the effects. Each fixture authors a map, writes it, loads it and starts the
 * level, in that order, because each stage works on the result of the one before. The tests then
 * step the game until a state is reached and read the models and their views. The state comes from
 * the shared gameplay fixture, so a test captures what it wants to compare before the call that
 * changes it.
 */
#include <glm/geometric.hpp>
#include <utility>

#include "engine/Physics/BoxCollider.h"
#include "engine/Render/Animation.h"
#include "engine/Render/Material.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "game/Model/Vfx/LampEffect.h"
#include "game/View/Road/RoadView.h"
#include "game/View/UnitView.h"
#include "korvel/Pooling/Pool.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace GameplayTesting {
namespace {

using Game::Model::House::HouseType;
using Game::View::Path::PathState;

// The cast gives null for other kinds of effect, which therefore add 0. A lamp counts while its
// Able flag is false; one that is Able stays in the list but adds nothing.
int PlayingLamps(const Game::Model::GameEffectModel& effects) {
    int playing = 0;
    for (const auto& effect : effects.Effects()) {
        playing +=
            dynamic_cast<Game::Model::Vfx::LampEffect*>(effect.Get()) != nullptr && !effect->Able ? 1 : 0;
    }
    return playing;
}

// A straight road of tiles from the source's door; the path turns back on itself at its far end, so
// the leader walks into its own column.
class UnitRoadTest : public GameplayTest {
  protected:
    // House 1 stands at z = -4, one tile before the path's first point at z = -3. With turnBack
    // the path runs -3, 1, -3, so units returning meet those still coming out.
    void Build(bool turnBack) {
        MapBuilder map(2);
        std::vector<int> points = {map.Point({0, 0, -3}), map.Point({0, 0, 1})};
        if (turnBack) {
            points.push_back(map.Point({0, 0, -3}));
        }
        map.House(1, {0, 0, -4}, map.Path(points));
        // Both ends count: z = -3, -2, -1, 0 and 1 make the five tiles that the first test
        // asserts.
        for (int z = -3; z <= 1; ++z) {
            _roads.push_back(map.Road({0, 0, static_cast<float>(z)}));
        }
        WriteMap(map, 2);
        Load();
        StartLevel(2, {Source(1, 6, HouseType::None)});
    }
    std::vector<Game::View::Road::RoadView*> Roads() const {
        std::vector<Game::View::Road::RoadView*> roads;
        for (const auto& road : Map()->View()->Roads()) {
            roads.push_back(road.Get());
        }
        return roads;
    }

    std::vector<int> _roads;
};

TEST_F(UnitRoadTest, ARoadTileTakesTheActiveRoadOnceWhateverCrossesItAfter) {
    Build(false);
    ASSERT_EQ(Roads().size(), 5u);
    // Kept as pointers because the checks below compare identity: a tile must use this very asset,
    // not an equal copy.
    Engine::Material* plain = Engine::Resources::Load<Engine::Material>("Materials/Road");
    Engine::Material* active = Engine::Resources::Load<Engine::Material>("Materials/RoadActive");
    // The baseline before anything moves: one material each, so a count of 2 later must come from
    // the units.
    for (auto* road : Roads()) {
        EXPECT_EQ(road->MeshRenderer()->MaterialCount(), 1);
    }
    Step(600);
    // Without several crossings, a count of 2 would not show that later units add nothing.
    EXPECT_GE(Units()->All.size(), 3u) << "several units crossed the first tiles";
    for (auto* road : Roads()) {
        SCOPED_TRACE(road->GetGameObject().Name());
        // Fatal, since the lines below index material 1, which has to exist.
        ASSERT_EQ(road->MeshRenderer()->MaterialCount(), 2) << "changed exactly once";
        EXPECT_EQ(road->MeshRenderer()->Materials()[0].Get(), plain);
        EXPECT_EQ(road->MeshRenderer()->Materials()[1].Get(), active);
        EXPECT_FALSE(road->BoxCollider()->Enabled());
    }
}

TEST_F(UnitRoadTest, ALeaderThatWalksIntoItsOwnColumnLosesTheLevelAndStopsThePath) {
    Build(true);
    ASSERT_TRUE(StepUntil([this] { return !Flow()->Ends.empty(); }, 900));
    // One entry, and it is false: the level ended once, as a loss.
    EXPECT_EQ(Flow()->Ends, std::vector<bool>{false});
    EXPECT_EQ(Path().PathState(), PathState::Stopped);
    EXPECT_EQ(Input()->GameState(), Game::Model::GameState::WindowOpened);
    // The first unit in the list is the leader. The far end lies at z = 1, so a smaller z means it
    // is not standing at the turn.
    const glm::vec3 leader = Units()->All.front()->View()->transform().Position();
    EXPECT_LT(leader.z, 1.0f) << "on its way back";
    // Steps on past the stop: a path still running into itself would add a second ending here.
    Step(60);
    EXPECT_EQ(Flow()->Ends.size(), 1u) << "a stopped path loses nothing more";
}

TEST_F(UnitRoadTest, ClearingTheLevelFlashesALampPerUnitAndParksEveryUnitInThePool) {
    Build(false);
    // The four units awaited here are the 4 expected of the pool and the lamps below, so these
    // numbers change together.
    ASSERT_TRUE(StepUntil([this] { return Units()->All.size() == 4; }, 600));
    // The pool may already hold views, so the test compares against this count instead of
    // expecting exactly four.
    const int parked = Korvel::Pooling::Pool::GetPoolCount<Game::View::UnitView>();
    // Copied before clearing, because afterwards the list is empty and no unit is left to ask
    // where it stood.
    std::vector<glm::vec3> positions;
    for (const auto& unit : Units()->All) {
        positions.push_back(unit->View()->transform().Position());
    }
    Units()->ClearAll();
    EXPECT_TRUE(Units()->All.empty());
    EXPECT_EQ(Korvel::Pooling::Pool::GetPoolCount<Game::View::UnitView>(), parked + 4);
    EXPECT_EQ(PlayingLamps(*Effects()), 4);
    for (const glm::vec3& at : positions) {
        bool flashed = false;
        for (const auto& effect : Effects()->Effects()) {
            // Once a match is found, the short circuit keeps it; the small tolerance absorbs float
            // rounding.
            flashed = flashed || glm::distance(effect->transform().Position(), at) < 1e-4f;
        }
        EXPECT_TRUE(flashed) << "a lamp where each unit stood";
    }
}

TEST_F(UnitRoadTest, ABoostIsNotReplacedWhileOnButAZeroCoefficientAlwaysApplies) {
    Build(false);
    ASSERT_TRUE(StepUntil([this] { return Units()->All.size() == 2; }, 600));
    auto& units = *Units();
    units.IncSpeedAll(1.5f);
    EXPECT_FALSE(units.BoostTimer().IsPaused());
    // Refused while the timer runs: the start speed of 2.0 times 1.5 stays at 3.0, where 2.0 would
    // have given 4.0.
    units.IncSpeedAll(2.0f);
    EXPECT_FLOAT_EQ(units.SpeedCoefficient(), 1.5f);
    EXPECT_FLOAT_EQ(units.All[0]->CurrentSpeed(), 3.0f);
    // Ends the boost by hand: speeds return to 2.0 and the timer pauses, so the next call starts
    // from a clean state.
    units.SetStartSpeedAll();
    EXPECT_FLOAT_EQ(units.All[0]->CurrentSpeed(), 2.0f);
    EXPECT_TRUE(units.BoostTimer().IsPaused());

    units.IncSpeedAll(0.0f);
    EXPECT_TRUE(units.BoostTimer().IsPaused()) << "a zero boost does not run the timer";
    EXPECT_FLOAT_EQ(units.All[1]->CurrentSpeed(), 0.0f);
    // Spawned directly instead of waiting for the source, so the unit surely joins after the zero
    // was applied.
    const auto late = units.SpawnUnit(House(1)->View(), nullptr, &Path());
    EXPECT_FLOAT_EQ(late->CurrentSpeed(), 0.0f) << "units sent meanwhile stand too";
    // The latecomer is restored along with the units that were there before.
    units.SetStartSpeedAll();
    EXPECT_FLOAT_EQ(late->CurrentSpeed(), 2.0f);
}

// Two sources, each with a path of its own: a short one that stops early and a long one that keeps
// sending units meanwhile, so the container sent its latest unit along the long path when the short
// one stops.
class TwoPathsTest : public GameplayTest {
  protected:
    void SetUp() override {
        MapBuilder map(2);
        // Paths come before houses, since a house takes its path's number. The long path must stay
        // the last one authored: that one starts by itself, and only the short one is started by
        // hand below.
        const int shortPath = map.Path({map.Point({0, 0, -3}), map.Point({0, 0, -1})});
        const int longPath = map.Path({map.Point({4, 0, -3}), map.Point({4, 0, 8})});
        map.House(1, {0, 0, -4}, shortPath);
        map.House(5, {4, 0, -4}, longPath);
        WriteMap(map, 2);
        Load();
        StartLevel(2, {Source(1, 2, HouseType::None, 0.5f), Source(5, 30, HouseType::None, 0.1f)});
        // The map sets its steerable path (the last one authored) moving; the other is started here.
        PathOf(1).Init();
    }
    Game::View::Path::PathView& PathOf(int house) const { return *House(house)->View()->Path(); }
    // The units on the path, and how many of them are shaking.
    std::pair<std::size_t, std::size_t> UnitsAndShaking(const Game::View::Path::PathView& path) const {
        std::size_t units = 0;
        std::size_t shaking = 0;
        for (const auto& unit : Units()->All) {
            // Paths are told apart by address, so a unit of the other path counts in neither
            // number.
            if (unit->Path() != &path) {
                continue;
            }
            ++units;
            const auto* animation = unit->View()->GetGameObject().GetComponentInChildren<Engine::Animation>();
            // A unit with no animation counts as not shaking, which leaves shaking below units and
            // fails the comparison.
            shaking += animation != nullptr && animation->IsPlaying() ? 1 : 0;
        }
        return {units, shaking};
    }
};

TEST_F(TwoPathsTest, EachPathThatStopsShakesItsOwnUnits) {
    for (const int house : {1, 5}) {
        SCOPED_TRACE(house);
        // Waiting for Move first makes sure that the Stopped seen next ends a real run.
        ASSERT_TRUE(StepUntil([&] { return PathOf(house).PathState() == PathState::Move; }));
        ASSERT_TRUE(StepUntil([&] { return PathOf(house).PathState() == PathState::Stopped; }));
        const auto [units, shaking] = UnitsAndShaking(PathOf(house));
        // Rules out an empty path, where 0 shaking of 0 units would pass.
        ASSERT_GE(units, 1u);
        EXPECT_EQ(shaking, units);
    }
}

}  // namespace
}  // namespace GameplayTesting
