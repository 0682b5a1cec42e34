/*
 * Checks how units walk a path that the player extends at junctions. A source sends units from the
 * door, the first one leads, and the path stops when the leader comes near the last point. A stop
 * at a junction shows arrows for its branches, and a swipe towards a shown arrow appends that
 * branch and sets the path moving again. The tests wait for these states by stepping the game up
 * to a limit, and then read the path, the unit list and the arrows, which all belong to the
 * running level.
 */
#include <glm/geometric.hpp>

#include "engine/Core/Log.h"
#include "engine/Render/Animation.h"
#include "engine/Scene/GameObject.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Model/Unit/UnitModel.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathPoint.h"
#include "game/View/Path/PathView.h"
#include "game/View/Path/TutorialHand.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace GameplayTesting {
namespace {

using Game::Model::SwipeType;
using Game::Model::House::HouseType;
using Game::View::Path::PathPoint;
using Game::View::Path::PathState;

// A source at the bottom sends units up to a junction with branches forward and right; the way back
// is the branch whose first point is the point before the junction.
class JunctionMapTest : public GameplayTest {
  protected:
    void SetUp() override {
        MapBuilder map(2);
        _door = map.Point({0, 0, -3});
        // The same point is on the path and is the first point of the Back branch. This match is
        // how the way back is told from the other branches, so the two must stay the same point.
        _approach = map.Point({0, 0, -1.5f});
        _junction = map.Junction({0, 0, 0}, true);
        _forward = map.Point({0, 0, 2});
        _right = map.Point({2, 0, 0});
        map.Way(_junction, SwipeType::Back, {_approach});
        map.Way(_junction, SwipeType::Forward, {_forward});
        map.Way(_junction, SwipeType::Right, {_right});
        // The path ends at the junction, which makes it element 2. The branches are not part of
        // the path until a swipe adds them.
        const int path = map.Path({_door, _approach, _junction});
        map.House(1, {0, 0, -4}, path);
        WriteMap(map, 2);
        Load();
        // The hand is connected before the level starts, so no call is missed. The callbacks write
        // to this fixture and must be disconnected before it is gone.
        Game::View::Path::TutorialHand::Connect([this](glm::vec2 at) { HandShownAt.push_back(at); },
                                                [this] { ++HandHidden; });
        StartLevel(2, {Source(1, 5, HouseType::None)});
    }
    void TearDown() override { Game::View::Path::TutorialHand::Disconnect(); }

    // Branches are added behind the junction, so index 2 still finds it after a swipe.
    PathPoint& Junction() const { return *Path().GetPathPoint(2)->GetGameObject().GetComponent<PathPoint>(); }
    // Needs at least one unit on the path: the front of an empty list must not be read.
    std::shared_ptr<Game::Model::Unit::UnitModel> Leader() const { return Units()->All.front(); }
    // Asks whether the arrow is visible with its parents taken into account, and answers false for
    // a direction that has no branch.
    bool ArrowShown(SwipeType swipe) const {
        for (const auto& way : Junction().Ways()) {
            if (way.SwipeType == swipe) {
                return way.Arrow->GetGameObject().ActiveInHierarchy();
            }
        }
        return false;
    }
    bool LeaderStopped() const { return Path().PathState() == PathState::Stopped; }
    // The positions are copied, so a later call can be compared with them after the units have
    // moved.
    std::vector<glm::vec3> UnitPositions() const {
        std::vector<glm::vec3> positions;
        for (const auto& unit : Units()->All) {
            positions.push_back(unit->View()->transform().Position());
        }
        return positions;
    }

    int _door = 0, _approach = 0, _junction = 0, _forward = 0, _right = 0;
    std::vector<glm::vec2> HandShownAt;
    int HandHidden = 0;
};

TEST_F(JunctionMapTest, UnitsLeaveTheSourceOneAfterAnotherAtTheDoorAndTheFirstLeads) {
    EXPECT_EQ(Path().PathState(), PathState::Move);
    EXPECT_TRUE(Units()->All.empty());
    ASSERT_TRUE(StepUntil([this] { return Units()->All.size() == 2; }, 240));
    const auto leader = Units()->All[0];
    const auto follower = Units()->All[1];
    EXPECT_TRUE(leader->IsFirst);
    EXPECT_FALSE(follower->IsFirst);
    // The two units are linked both ways: the follower reaches the unit ahead of it, and the
    // leader holds a weak link to the one behind. The path's last unit is the one the next unit
    // will follow.
    EXPECT_EQ(follower->EarlyUnit(), leader);
    EXPECT_EQ(leader->NextModel.lock(), follower);
    EXPECT_EQ(Path().LastUnit, follower);
    // The source started with 5 units and gives up one for each unit on the path.
    EXPECT_EQ(House(1)->Health(), 3);
    // A unit is sent only once the one before is farther than the spacing from the door.
    const glm::vec3 door = Path().GetPathPoint(0)->Position();
    EXPECT_GT(glm::distance(leader->View()->transform().Position(), door), 0.6f);
    EXPECT_LT(glm::distance(follower->View()->transform().Position(), door), 0.1f);
}

TEST_F(JunctionMapTest, TheLeaderStopsShortOfTheJunctionAndEveryBranchButTheWayBackIsOffered) {
    EXPECT_FALSE(ArrowShown(SwipeType::Forward)) << "arrows are hidden until the path stops";
    // The stop comes from the leader's distance to the end of the path, so the other units may
    // still be strung out behind it.
    ASSERT_TRUE(StepUntil([this] { return LeaderStopped(); }));
    const float left =
        glm::distance(Leader()->View()->transform().Position(), Path().GetPathPoint(2)->Position());
    EXPECT_LT(left, 0.3f);
    EXPECT_GT(left, 0.2f) << "within the leader's arrival radius, not on the junction";
    EXPECT_EQ(Path().CurrentPathPoint(), &Junction());
    EXPECT_TRUE(ArrowShown(SwipeType::Forward));
    EXPECT_TRUE(ArrowShown(SwipeType::Right));
    EXPECT_FALSE(ArrowShown(SwipeType::Back)) << "the way back is never offered";
    ASSERT_EQ(HandShownAt.size(), 1u) << "the tutorial junction shows the hand";
    // The hand's x is a fraction of the width and not a pixel position, so it must lie strictly
    // between 0 and 1.
    EXPECT_GT(HandShownAt[0].x, 0.0f);
    EXPECT_LT(HandShownAt[0].x, 1.0f);

    const std::vector<glm::vec3> before = UnitPositions();
    Step(30);
    std::vector<glm::vec3> after = UnitPositions();
    ASSERT_GE(after.size(), before.size());
    // The source may still send one more unit to the door, where it waits too.
    after.resize(before.size());
    // New units join at the end of the list, so after the cut both lists hold the same units in
    // the same order. Exact equality is right here, as a unit that stands still is not moved at
    // all.
    EXPECT_EQ(after, before) << "every unit stands still while the path is stopped";
}

TEST_F(JunctionMapTest, ASwipeAppendsTheChosenBranchAndTheUnitsWalkOnToItsEnd) {
    ASSERT_TRUE(StepUntil([this] { return LeaderStopped(); }));
    // The size is read while the path is stopped, so the refused swipe and the accepted one are
    // both measured against the same start.
    const std::size_t authored = Path().PathElements.size();
    // The flow still records this swipe, as the check of both swipes below shows. It is the path
    // that refuses it, and it stays stopped and ready for another.
    Drag({600, 1000}, {450, 1010});  // left: there is no branch that way
    EXPECT_TRUE(LeaderStopped());
    EXPECT_EQ(Path().PathElements.size(), authored);

    Drag({600, 1000}, {620, 1200});  // up: forward
    EXPECT_EQ(Flow()->Swipes, (std::vector<SwipeType>{SwipeType::Left, SwipeType::Forward}));
    EXPECT_EQ(Path().PathState(), PathState::Move);
    ASSERT_EQ(Path().PathElements.size(), authored + 1);
    // The new last element is recognized by its object's name, which the map builder makes from
    // the point's id.
    EXPECT_EQ(Path().PathElements.back()->GetGameObject().Name(), "Point " + std::to_string(_forward));
    EXPECT_FALSE(ArrowShown(SwipeType::Forward));
    EXPECT_FALSE(ArrowShown(SwipeType::Right));
    // Leaving the stop also clears the current junction, hides the arrows and hides the hand once,
    // so nothing of the old choice stays on the screen.
    EXPECT_EQ(Path().CurrentPathPoint(), nullptr);
    EXPECT_EQ(HandHidden, 1);

    Drag({600, 1000}, {800, 1000});  // a second swipe while the path moves does nothing
    EXPECT_EQ(Path().PathElements.size(), authored + 1);

    // The leader walks through the junction to the new end and stops there; no junction, no arrows.
    ASSERT_TRUE(StepUntil([this] { return LeaderStopped(); }));
    EXPECT_LT(glm::distance(Leader()->View()->transform().Position(), Path().PathElements.back()->Position()),
              0.3f);
    EXPECT_EQ(Path().CurrentPathPoint(), nullptr);
}

TEST_F(JunctionMapTest, SwipesOutsideAStopOrForAHiddenArrowAreIgnored) {
    // The swipes are given to the path directly, past the input model, so only the path's own
    // rules decide. It takes a swipe only while it is stopped, and only for a direction whose
    // arrow is shown.
    Path().TakeSwipe(SwipeType::Forward);  // moving: nothing happens
    EXPECT_EQ(Path().PathElements.size(), 3u);
    ASSERT_TRUE(StepUntil([this] { return LeaderStopped(); }));
    Path().TakeSwipe(SwipeType::Back);  // the way back's arrow is hidden
    EXPECT_TRUE(LeaderStopped());
    EXPECT_EQ(Path().PathElements.size(), 3u);
    // The two ignored swipes must leave the junction usable: a valid one still works afterwards.
    Path().TakeSwipe(SwipeType::Right);
    EXPECT_EQ(Path().PathState(), PathState::Move);
    EXPECT_EQ(Path().PathElements.back()->GetGameObject().Name(), "Point " + std::to_string(_right));
}

TEST_F(JunctionMapTest, EveryUnitOnThePathShakesWhenItStopsAtAJunction) {
    const auto shaking = [this] {
        std::size_t count = 0;
        for (const auto& unit : Units()->All) {
            const auto* animation = unit->View()->GetGameObject().GetComponentInChildren<Engine::Animation>();
            // The whole test before the question mark is the condition, so a unit without an
            // animation counts as 0 and is never dereferenced.
            count += animation != nullptr && animation->IsPlaying() ? 1 : 0;
        }
        return count;
    };
    // Two units are needed before the stop, so the check covers a follower as well as the leader.
    ASSERT_TRUE(StepUntil([this] { return Units()->All.size() >= 2; }));
    EXPECT_EQ(shaking(), 0u) << "walking units do not shake";
    ASSERT_TRUE(StepUntil([this] { return LeaderStopped(); }));
    ASSERT_GE(Units()->All.size(), 2u);
    EXPECT_EQ(shaking(), Units()->All.size());
}

TEST_F(JunctionMapTest, PointsPastTheEndAreTheLastPointAndStopsAreAnnouncedEveryTime) {
    // Index 8 is past the end of a path of three, and is answered with element 2, so a unit may
    // ask for the next point without checking the length.
    EXPECT_EQ(Path().GetPathPoint(3 + 5), Path().GetPathPoint(2));
    int stops = 0;
    Path().Stopped.Subscribe([&] { ++stops; });
    Path().SetState(PathState::Stopped);
    // Setting the same state again still calls the subscribers: two stops are counted from three
    // changes, and the move adds none. Subscribers must therefore expect to be called more than
    // once.
    Path().SetState(PathState::Stopped);
    Path().SetState(PathState::Move);
    EXPECT_EQ(stops, 2);
}

// Junctions built from odd authoring: the first of two branches of one direction wins, and a branch
// without an arrow of its own is shown by the junction object itself.
class OddJunctionTest : public GameplayTest {};

TEST_F(OddJunctionTest, TheFirstBranchOfADirectionWinsAndAMissingArrowIsTheJunctionItself) {
    MapBuilder map(2);
    const int door = map.Point({0, 0, -3});
    const int approach = map.Point({0, 0, -1.5f});
    // Only Forward gets an arrow object here. The Right branch added below has none, which is the
    // case that makes the junction stand in for it.
    const int junction = map.JunctionWithArrows({0, 0, 0}, {SwipeType::Forward});
    const int first = map.Point({0, 0, 2});
    const int second = map.Point({-1, 0, 2});
    const int right = map.Point({2, 0, 0});
    map.Way(junction, SwipeType::Forward, {first});
    map.Way(junction, SwipeType::Forward, {second});
    map.Way(junction, SwipeType::Right, {right});
    map.House(1, {0, 0, -4}, map.Path({door, approach, junction}));
    WriteMap(map, 2);
    Load();
    // The missing arrow is reported while the level starts, so the capture has to exist before
    // that.
    Engine::LogCapture log;
    StartLevel(2, {Source(1, 3, HouseType::None)});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "has no Right arrow"), 1);

    auto& point = *Path().GetPathPoint(2)->GetGameObject().GetComponent<PathPoint>();
    // The branches keep the order in which they were added: the two Forward ones are 0 and 1, and
    // Right is 2.
    EXPECT_EQ(point.Ways()[2].Arrow.Get(), &point.transform()) << "the junction stands for the missing arrow";
    ASSERT_TRUE(StepUntil([this] { return Path().PathState() == PathState::Stopped; }));
    EXPECT_TRUE(point.GetGameObject().ActiveInHierarchy()) << "showing that arrow shows the junction";
    Path().TakeSwipe(SwipeType::Forward);
    // Both Forward branches share one direction and so one swipe. The earlier one is added, and
    // the later one cannot be reached by swiping.
    EXPECT_EQ(Path().PathElements.back()->GetGameObject().Name(), "Point " + std::to_string(first));
    // All the arrows are hidden when the path moves on, and here one of them is the junction
    // object, so the whole junction goes with it.
    EXPECT_FALSE(point.GetGameObject().ActiveInHierarchy()) << "hiding it hides the junction";
}

}  // namespace
}  // namespace GameplayTesting
