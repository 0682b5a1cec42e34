/*
 * Builds small scenes of colliders, moves them, runs physics steps and compares the trigger
 * callbacks and overlap pairs that come out with the expected ones. In the scripted scenes, probe
 * components write callbacks as text into g_events; the random walk records them as collider
 * pointers in g_calls. The large random layouts are judged against a brute-force check of all
 * pairs, made right after the step while nothing has moved. Both logs are globals and outlive a
 * step, so they are emptied before the step whose calls are judged. Tests that loop over cases
 * also clear the scene and run one more frame between cases, so that pairs of one case do not
 * reach the next. The two ColliderShape tests work on bare volumes and need no scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::Component;
using Engine::Frame;
using Engine::GameObject;
using Engine::Physics;
using Engine::Ref;
using Engine::Rigidbody;
using Engine::Scene;
using Engine::SphereCollider;

// Frame length handed to Frame::Run. The tests place objects by setting positions, not velocities,
// so the distances in them do not come from this number.
constexpr float kFrame = 1.0f / 60.0f;
// The two layers must differ, or the layer test could not tell the unit's layer from the house's
// own.
constexpr int kHouseLayer = 8;
constexpr int kUnitLayer = 14;

// Callbacks of all probes in the order they came. SetUp empties it, and tests clear it again
// before a step they want to judge alone.
std::vector<std::string> g_events;

// Both objects of a pair are told, in no promised order.
std::vector<std::string> Sorted(std::vector<std::string> events) {
    // Sorts the by-value copy, so g_events itself keeps the order of the calls, which some tests
    // read through back().
    std::sort(events.begin(), events.end());
    return events;
}

// Writes "<object>.Enter(<other object>)" or ".Exit(...)" for every trigger callback it gets, then runs
// the test's reaction, if any.
class TriggerProbe final : public Component {
  public:
    std::string_view TypeName() const override { return "TriggerProbe"; }
    // Runs inside the callback, while other events of the same step may still be waiting. A
    // reaction that destroys, disables or moves objects therefore tests how the step copes with
    // changes made under it.
    std::function<void(Collider&)> OnEnter;

    void OnTriggerEnter(Collider& other) override {
        // Logged before the reaction runs, so the event is on record, with both names read, even
        // if the reaction then destroys one of the objects.
        g_events.push_back(GetGameObject().Name() + ".Enter(" + other.GetGameObject().Name() + ")");
        if (OnEnter) {
            OnEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override {
        g_events.push_back(GetGameObject().Name() + ".Exit(" + other.GetGameObject().Name() + ")");
    }
};

// Fixture that gives each test an empty log and a reset clock, and offers builders for the two
// usual kinds of object plus the brute-force pair check that the large tests compare against.
class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Time::Reset();
        g_events.clear();
    }
    void TearDown() override {
        // The clear must come before the frame: the step then finds the colliders gone and drops
        // their pairs. Anything logged meanwhile is removed by the next SetUp.
        Scene::Active().Clear();
        Frame::Run(kFrame);  // the world forgets the cleared colliders' pairs
    }

    // A walker: a sphere trigger with a body, on the units' layer.
    static GameObject* Unit(std::string name, glm::vec3 position, float radius = 0.25f) {
        // With the default radius of 0.25 and a default house at the origin, which reaches 1 along
        // x, the two touch as long as the unit's x is within 1.25 of the house's.
        GameObject* unit = GameObject::Create(std::move(name));
        unit->SetLayer(kUnitLayer);
        unit->GetTransform().SetPosition(position);
        auto* sphere = unit->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        unit->AddComponent<Rigidbody>();
        unit->AddComponent<TriggerProbe>();
        return unit;
    }
    // A house: a static box trigger, no body.
    static GameObject* House(std::string name, glm::vec3 position, glm::vec3 size = glm::vec3(2.0f)) {
        // The size is the full edge length, so the default of 2 reaches 1 to each side of the
        // position. Without a body, two houses never form a pair, however much they overlap.
        GameObject* house = GameObject::Create(std::move(name));
        house->SetLayer(kHouseLayer);
        house->GetTransform().SetPosition(position);
        auto* box = house->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        house->AddComponent<TriggerProbe>();
        return house;
    }
    static void Move(GameObject* object, glm::vec3 position) { object->GetTransform().SetPosition(position); }

    using PairSet = std::set<std::pair<const Collider*, const Collider*>>;
    // The pairs an all-pairs check of the colliders finds where they are now.
    static PairSet AllPairsOverlaps(const std::vector<Collider*>& colliders) {
        // Reads the colliders' present state, so call it after a step and before anything moves or
        // is switched. It does not rule out two colliders of the same object; the tests that use
        // it give each object a single collider.
        PairSet pairs;
        for (size_t i = 0; i < colliders.size(); ++i) {
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                const Collider* a = colliders[i];
                const Collider* b = colliders[j];
                // Trigger and body may sit on different sides. Tests that stop a body with
                // SetEnabled(false) rely on AttachedRigidbody giving null for it, since this check
                // does not look at the body's own enabled flag.
                const bool eligible =
                    a->IsActiveAndEnabled() && b->IsActiveAndEnabled() &&
                    (a->IsTrigger() || b->IsTrigger()) &&
                    (a->AttachedRigidbody() != nullptr || b->AttachedRigidbody() != nullptr);
                if (eligible && Physics::Intersects(*a, *b)) {
                    // std::minmax puts the lower address first, so (a, b) and (b, a) give the same
                    // key and the sets can be compared whatever order the pairs were found in.
                    pairs.insert(std::minmax(a, b));
                }
            }
        }
        return pairs;
    }
    // The pairs the last step found, each checked to be reported once.
    static PairSet StepOverlaps() {
        std::vector<std::pair<Collider*, Collider*>> found;
        // Gives the result of the last step, not of the present positions. Nothing here steps the
        // world.
        Physics::GetOverlaps(found);
        PairSet pairs;
        for (auto [a, b] : found) {
            // insert reports false if the pair is already there, in either order. The explicit
            // template argument makes minmax refer to converted temporaries, which live until the
            // end of this expression; keeping its result in a variable would leave dangling
            // references.
            EXPECT_TRUE(pairs.insert(std::minmax<const Collider*>(a, b)).second) << "a pair reported twice";
        }
        return pairs;
    }
};

TEST_F(PhysicsTest, OverlapEntersBothObjectsOnceAndSeparationExitsBoth) {
    GameObject* unit = Unit("unit", {-5.0f, 0.0f, 0.0f});
    House("house", {0.0f, 0.0f, 0.0f});
    Frame::Run(kFrame);
    EXPECT_TRUE(g_events.empty());

    // The sphere's centre is now inside the house, which reaches x = 1. One new pair gives two
    // calls, one to each side.
    Move(unit, {0.9f, 0.0f, 0.0f});
    Frame::Run(kFrame);
    EXPECT_EQ(Sorted(g_events), (std::vector<std::string>{"house.Enter(unit)", "unit.Enter(house)"}));

    // The next two steps keep the pair alive, first without a move and then with one. A lasting
    // overlap must tell nobody anything.
    g_events.clear();
    Frame::Run(kFrame);
    Move(unit, {1.1f, 0.0f, 0.0f});  // still touching: the sphere reaches 1.1 - 0.25 < 1
    Frame::Run(kFrame);
    EXPECT_TRUE(g_events.empty());

    // At 5 the sphere begins at 4.75, well past the house's face at 1, so the pair ends and both
    // sides hear it.
    Move(unit, {5.0f, 0.0f, 0.0f});
    Frame::Run(kFrame);
    EXPECT_EQ(Sorted(g_events), (std::vector<std::string>{"house.Exit(unit)", "unit.Exit(house)"}));
}

TEST_F(PhysicsTest, TheHandlerSeesTheOtherCollidersLayer) {
    Unit("unit", {0.0f, 0.0f, 0.0f});
    GameObject* house = House("house", {0.0f, 0.0f, 0.0f});
    std::vector<int> layers;
    // The handler belongs to the house, so the layer it reads must be the unit's 14 and not its
    // own 8. Comparing the whole vector also checks that it ran just once.
    house->GetComponent<TriggerProbe>()->OnEnter = [&layers](Collider& other) {
        layers.push_back(other.Layer());
    };
    Frame::Run(kFrame);
    EXPECT_EQ(layers, std::vector<int>{kUnitLayer});
}

// Which overlapping pairs are reported: a trigger on one side at least, a body on one side at least.
TEST_F(PhysicsTest, PairsNeedATriggerAndABodyOnOneSideAtLeast) {
    struct Case {
        bool unitTrigger, unitBody, houseTrigger, houseBody, reported;
    };
    // The second row has the body on the unit and the trigger on the house, which is enough. The
    // fourth has two triggers but no working body, the fifth two bodies but no trigger; neither
    // may be reported.
    const Case cases[] = {
        {true, true, true, false, true},   {false, true, true, false, true},
        {true, true, false, false, true},  {true, false, true, false, false},
        {false, true, false, true, false}, {true, true, true, true, true},
        {false, false, true, true, true},
    };
    for (const Case& c : cases) {
        GameObject* unit = Unit("unit", {0.0f, 0.0f, 0.0f});
        unit->GetComponent<Collider>()->SetIsTrigger(c.unitTrigger);
        // The body is switched off, not left out, so the fourth row also shows that a disabled
        // body counts as none.
        unit->GetComponent<Rigidbody>()->SetEnabled(c.unitBody);
        GameObject* house = House("house", {0.0f, 0.0f, 0.0f});
        house->GetComponent<Collider>()->SetIsTrigger(c.houseTrigger);
        if (c.houseBody) {
            house->AddComponent<Rigidbody>();
        }
        g_events.clear();
        Frame::Run(kFrame);
        // A reported pair makes one call to each of the two probes, hence 2 and not 1.
        EXPECT_EQ(g_events.size(), c.reported ? 2u : 0u)
            << "unit trigger " << c.unitTrigger << " body " << c.unitBody << ", house trigger "
            << c.houseTrigger << " body " << c.houseBody;
        // SetUp and TearDown do not run between the rows, so the loop cleans up by hand, in the
        // same order as TearDown.
        Scene::Active().Clear();
        Frame::Run(kFrame);
    }
}

TEST_F(PhysicsTest, TwoCollidersOfOneObjectNeverPair) {
    GameObject* unit = Unit("unit", {0.0f, 0.0f, 0.0f});
    // Both colliders are triggers, they overlap, and the object has a body. Only their belonging
    // to the same object keeps them from being a pair.
    unit->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Frame::Run(kFrame);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(Physics::OverlapCount(), 0u);
}

// A collider that stops taking part leaves its overlaps silently, on both sides; once back, it enters
// again.
TEST_F(PhysicsTest, DisabledDeactivatedOrDestroyedColliderGetsNoExit) {
    struct Case {
        const char* name;
        // Takes the unit's collider out of the world, by the collider or by its whole object.
        std::function<void(GameObject*)> leave;
        std::function<void(GameObject*)> comeBack;  // empty: the collider is gone for good
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject* u) { u->GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject* u) { u->GetComponent<Collider>()->SetEnabled(true); }},
        {"object deactivated", [](GameObject* u) { u->SetActive(false); },
         [](GameObject* u) { u->SetActive(true); }},
        {"object destroyed", [](GameObject* u) { Scene::Destroy(u); }, nullptr},
        {"collider destroyed", [](GameObject* u) { Scene::Destroy(u->GetComponent<Collider>()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* unit = Unit("unit", {0.0f, 0.0f, 0.0f});
        House("house", {0.0f, 0.0f, 0.0f});
        Frame::Run(kFrame);
        // Drops the entries of the first frame, so that whatever is logged from here on comes from
        // the leaving.
        g_events.clear();

        c.leave(unit);
        Frame::Run(kFrame);
        // The second frame catches an exit that would arrive one step late.
        Frame::Run(kFrame);
        EXPECT_TRUE(g_events.empty());
        EXPECT_EQ(Physics::OverlapCount(), 0u);
        // A std::function made from nullptr is empty and tests false, so the two destroyed rows
        // skip the return.
        if (c.comeBack) {
            c.comeBack(unit);
            Frame::Run(kFrame);
            // The pair must be entered anew although the unit never moved: leaving has to erase
            // the old overlap and not just hide it.
            EXPECT_EQ(Sorted(g_events), (std::vector<std::string>{"house.Enter(unit)", "unit.Enter(house)"}));
        }
        Scene::Active().Clear();
        Frame::Run(kFrame);
        g_events.clear();
    }
}

TEST_F(PhysicsTest, AHandlerThatDestroysTheOtherObjectStopsItsRemainingEvents) {
    // The unit touches two houses in the same step; the first house told absorbs it.
    GameObject* unit = Unit("unit", {0.0f, 0.0f, 0.0f});
    GameObject* east = House("east", {0.9f, 0.0f, 0.0f});
    GameObject* west = House("west", {-0.9f, 0.0f, 0.0f});
    int absorbed = 0;
    for (GameObject* house : {east, west}) {
        // Both houses get the same reaction and share one counter, so a second absorption in the
        // step would show as 2.
        house->GetComponent<TriggerProbe>()->OnEnter = [&absorbed](Collider& other) {
            ++absorbed;
            Scene::Destroy(&other.GetGameObject());
        };
    }
    // The Ref turns false once its object is gone. The raw pointer could not tell, and must not be
    // used after the frame.
    Ref<GameObject> watched(unit);
    Frame::Run(kFrame);

    // Whichever house is told first absorbs the unit; the other house never hears of it, and the unit
    // hears of nothing after its absorption.
    EXPECT_EQ(absorbed, 1);
    EXPECT_FALSE(watched);
    ASSERT_FALSE(g_events.empty());
    // For "east.Enter(unit)" the text before the dot is "east". The absorber's call has to be the
    // last one, since nothing about the unit may be told after it.
    const std::string absorber = g_events.back().substr(0, g_events.back().find('.'));
    EXPECT_EQ(g_events.back(), absorber + ".Enter(unit)");
    // The unit may have heard of the absorber just before, but not of the other house. This also
    // means that the two calls of one pair come together: hearing of both houses before either of
    // them is told would fail here.
    for (const std::string& event : g_events) {
        EXPECT_TRUE(event == absorber + ".Enter(unit)" || event == "unit.Enter(" + absorber + ")") << event;
    }
    // A further frame shows that the destroyed unit leaves neither late exits nor pairs behind.
    g_events.clear();
    Frame::Run(kFrame);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(Physics::OverlapCount(), 0u);
}

TEST_F(PhysicsTest, AHandlerThatDisablesItsOwnColliderSilencesTheRestOfTheEvent) {
    GameObject* unit = Unit("unit", {0.0f, 0.0f, 0.0f});
    GameObject* house = House("house", {0.0f, 0.0f, 0.0f});
    // A simple house switches its trigger off at the first unit it notices.
    house->GetComponent<TriggerProbe>()->OnEnter = [house](Collider&) {
        // Switches off the very collider whose event is being delivered. If the house is told
        // first, the unit's half of the same event must be dropped.
        house->GetComponent<Collider>()->SetEnabled(false);
    };
    Frame::Run(kFrame);
    // The unit hears of the house only if it was told before the house.
    ASSERT_FALSE(g_events.empty());
    // Holds in both orders: with the house told first this is the only event, and with the unit
    // told first it is the second.
    EXPECT_EQ(g_events.back(), "house.Enter(unit)");
    EXPECT_LE(g_events.size(), 2u);
    g_events.clear();
    // Moving the unit away would normally end the pair with exits. Here the house's collider has
    // already left silently, so two further frames must stay quiet.
    Move(unit, {6.0f, 0.0f, 0.0f});
    Frame::Run(kFrame);
    Frame::Run(kFrame);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(PhysicsTest, AColliderSwitchedOffAndOnByAHandlerHearsNoMoreOfThatStepAndIsEnteredAgain) {
    // The unit touches two houses in one step; the first house told swaps the unit's collider for a
    // fresh one (the same volume) in its handler. The unit's remaining events of the step belong to
    // the collider that left and are not delivered; the next step enters the fresh one with both.
    struct Case {
        const char* name;
        // Gets the unit and must leave it with an enabled trigger sphere of the same size and
        // place. Otherwise the next step would have no two houses to enter.
        std::function<void(GameObject*)> swap;
    };
    const Case cases[] = {
        {"collider disabled and enabled again",
         [](GameObject* u) {
             u->GetComponent<Collider>()->SetEnabled(false);
             u->GetComponent<Collider>()->SetEnabled(true);
         }},
        {"object deactivated and activated again",
         [](GameObject* u) {
             u->SetActive(false);
             u->SetActive(true);
         }},
        {"collider destroyed and a new one added",
         [](GameObject* u) {
             // The old collider goes at once, inside the handler, before the new one is added. The
             // radius and trigger flag below repeat what Unit sets by default, so the volume stays
             // the same.
             Scene::DestroyImmediate(u->GetComponent<Collider>());
             auto* sphere = u->AddComponent<SphereCollider>();
             sphere->SetRadius(0.25f);
             sphere->SetIsTrigger(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit("unit", {0.0f, 0.0f, 0.0f});
        GameObject* east = House("east", {0.9f, 0.0f, 0.0f});
        GameObject* west = House("west", {-0.9f, 0.0f, 0.0f});
        std::string swapper;
        for (GameObject* house : {east, west}) {
            house->GetComponent<TriggerProbe>()->OnEnter = [&c, &swapper, house](Collider& other) {
                // Only the first house told swaps. In the next frame both houses are entered
                // again, and without this check they would swap again and cut that step's events
                // short.
                if (swapper.empty()) {
                    swapper = house->Name();
                    c.swap(&other.GetGameObject());
                }
            };
        }
        Frame::Run(kFrame);

        ASSERT_FALSE(swapper.empty());
        ASSERT_FALSE(g_events.empty());
        // The swap happens inside this call, so it must be the last of the step: the events still
        // waiting belong to the collider that left.
        EXPECT_EQ(g_events.back(), swapper + ".Enter(unit)");
        for (const std::string& event : g_events) {
            EXPECT_TRUE(event == swapper + ".Enter(unit)" || event == "unit.Enter(" + swapper + ")") << event;
        }
        g_events.clear();
        Frame::Run(kFrame);
        // The fresh collider meets both houses, and each pair tells both sides, which makes four
        // calls. The swapped-out collider gets no exits.
        EXPECT_EQ(Sorted(g_events), (std::vector<std::string>{"east.Enter(unit)", "unit.Enter(east)",
                                                              "unit.Enter(west)", "west.Enter(unit)"}));
        // The houses overlap each other too, from x = -0.1 to 0.1, but neither has a body, so only
        // the two pairs with the unit count.
        EXPECT_EQ(Physics::OverlapCount(), 2u);
        Scene::Active().Clear();
        Frame::Run(kFrame);
        g_events.clear();
    }
}

TEST_F(PhysicsTest, AHandlerThatMovesTheOtherObjectIsSeenAtTheNextStep) {
    GameObject* unit = Unit("unit", {0.0f, 0.0f, 0.0f});
    GameObject* house = House("house", {0.0f, 0.0f, 0.0f});
    house->GetComponent<TriggerProbe>()->OnEnter = [](Collider& other) {
        // At 10 the unit is far outside the house, yet this step goes on telling the pair it found
        // before the handler ran.
        other.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    };
    Frame::Run(kFrame);
    EXPECT_EQ(Sorted(g_events), (std::vector<std::string>{"house.Enter(unit)", "unit.Enter(house)"}));
    g_events.clear();
    Frame::Run(kFrame);
    // The step after compares the new place with the old pair and ends it for both sides.
    EXPECT_EQ(Sorted(g_events), (std::vector<std::string>{"house.Exit(unit)", "unit.Exit(house)"}));
    EXPECT_TRUE(unit->GetComponent<TriggerProbe>()->IsActiveAndEnabled());
}

TEST_F(PhysicsTest, DisabledComponentsAreNotTold) {
    GameObject* unit = Unit("unit", {0.0f, 0.0f, 0.0f});
    House("house", {0.0f, 0.0f, 0.0f});
    // Only the probe is off, while the unit's collider and body still work. The pair is therefore
    // found and the house told, but the unit's own component is passed over.
    unit->GetComponent<TriggerProbe>()->SetEnabled(false);
    Frame::Run(kFrame);
    EXPECT_EQ(g_events, (std::vector<std::string>{"house.Enter(unit)"}));
}

TEST_F(PhysicsTest, UnitsTouchingEachOtherBothHearOfIt) {
    Unit("leader", {0.0f, 0.0f, 0.0f});
    // The centres are 0.4 apart and the two radii add up to 0.5. With no house in the scene, this
    // is the case where both sides have a trigger and a body.
    Unit("follower", {0.4f, 0.0f, 0.0f});
    Frame::Run(kFrame);
    EXPECT_EQ(Sorted(g_events),
              (std::vector<std::string>{"follower.Enter(leader)", "leader.Enter(follower)"}));
}

TEST_F(PhysicsTest, ColliderAtANonFinitePositionTouchesNothingAndIsReportedOnce) {
    // Created before the frames run, so that it is there when the error is written.
    Engine::LogCapture log;
    GameObject* unit = Unit("unit", {0.0f, 0.0f, 0.0f});
    House("house", {0.0f, 0.0f, 0.0f});
    // Without the NaN the unit would stand in the middle of the house, so the silence that follows
    // comes from the position alone.
    Move(unit, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f});
    Frame::Run(kFrame);
    Frame::Run(kFrame);
    EXPECT_TRUE(g_events.empty());
    // Two frames ran with the bad position, but the error may appear only once and not at each
    // step.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "not a finite number"), 1);
    // A finite position brings the collider back into play: the next step enters the house as
    // usual, with one call to each side.
    Move(unit, {0.0f, 0.0f, 0.0f});
    Frame::Run(kFrame);
    EXPECT_EQ(g_events.size(), 2u);
}

// The volumes themselves: turned, scaled and flat boxes, spheres at corners.
TEST(ColliderShapeTest, OverlapTestsFollowRotationAndScale) {
    using Engine::ColliderShape;
    const glm::mat4 identity(1.0f);
    // Turned about the vertical axis, so the corner of a unit cube points along x.
    const glm::mat4 turned45 = glm::mat4_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
    struct Case {
        const char* name;
        ColliderShape a, b;
        // Volumes that just touch count as overlapping, as the second row expects.
        bool overlap;
    };
    // Boxes reach half their size: 1 + 1 = 2 misses 2.1, and the scaled one gets 4 * 0.5 + 0.5 =
    // 2.5, past 2.4. The turned corner reaches 0.707 + 0.5 = 1.207, past 1.2. In the bounds-only
    // row the other box's nearest corner is 0.55 * sqrt(2) = 0.778 along the diagonal, beyond the
    // turned face at 0.5. The sphere off a corner is 0.3 * sqrt(2) = 0.424 away with a radius of
    // 0.25. The scaled sphere gets 0.5 * 3 + 0.5 = 2, past 1.9, although only its y axis is
    // stretched.
    const Case cases[] = {
        {"boxes apart", ColliderShape::Box(identity, {}, glm::vec3(2)),
         ColliderShape::Box(at({2.1f, 0, 0}), {}, glm::vec3(2)), false},
        {"boxes touching", ColliderShape::Box(identity, {}, glm::vec3(2)),
         ColliderShape::Box(at({2.0f, 0, 0}), {}, glm::vec3(2)), true},
        // A unit cube turned 45° reaches sqrt(0.5) ≈ 0.707 along x; its bounds reach further than
        // the cube along the diagonal.
        {"turned box corner in", ColliderShape::Box(turned45, {}, glm::vec3(1)),
         ColliderShape::Box(at({1.2f, 0, 0}), {}, glm::vec3(1)), true},
        {"turned box bounds only", ColliderShape::Box(turned45, {}, glm::vec3(1)),
         ColliderShape::Box(at({1.05f, 0, 1.05f}), {}, glm::vec3(1)), false},
        {"scaled box", ColliderShape::Box(glm::scale(identity, glm::vec3(4, 1, 1)), {}, glm::vec3(1)),
         ColliderShape::Box(at({2.4f, 0, 0}), {}, glm::vec3(1)), true},
        {"flat tiles side by side", ColliderShape::Box(identity, {}, {1, 0, 1}),
         ColliderShape::Box(at({1.5f, 0, 0}), {}, {1, 0, 1}), false},
        {"flat tiles overlapping", ColliderShape::Box(identity, {}, {1, 0, 1}),
         ColliderShape::Box(at({0.9f, 0, 0.9f}), {}, {1, 0, 1}), true},
        {"sphere off a corner", ColliderShape::Sphere(at({0.8f, 0.8f, 0}), {}, 0.25f),
         ColliderShape::Box(identity, {}, glm::vec3(1)), false},
        {"sphere on a face", ColliderShape::Sphere(at({0.7f, 0.2f, 0}), {}, 0.25f),
         ColliderShape::Box(identity, {}, glm::vec3(1)), true},
        {"sphere inside", ColliderShape::Sphere(identity, {}, 0.1f),
         ColliderShape::Box(identity, {}, glm::vec3(3)), true},
        {"sphere scaled by the largest axis",
         ColliderShape::Sphere(glm::scale(identity, glm::vec3(1, 3, 1)), {}, 0.5f),
         ColliderShape::Sphere(at({1.9f, 0, 0}), {}, 0.5f), true},
        {"spheres apart", ColliderShape::Sphere(identity, {}, 0.5f),
         ColliderShape::Sphere(at({1.01f, 0, 0}), {}, 0.5f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.overlap) << c.name;
        // The answer may not depend on which volume asks, which matters most for the rows that mix
        // a sphere with a box.
        EXPECT_EQ(c.b.Intersects(c.a), c.overlap) << c.name << " (swapped)";
    }
}

// A unit that is only moved and scaled gets its sphere without a world matrix; it must be the very
// same sphere, to the last bit, as the one made from the matrix.
TEST(ColliderShapeTest, AnUnturnedSphereIsTheSphereOfItsMatrix) {
    using Engine::ColliderShape;
    struct Case {
        glm::vec3 position, scale, center;
        float radius;
    };
    // Beyond plain placement, the rows cover an uneven scale with an off-centre sphere, places far
    // out where floats are coarse, a negative scale with a negative radius, and a scale of zero.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 0.25f},
        {{12.3f, -0.7f, 45.1f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 0.25f},
        {{-3.1f, 0.2f, 7.7f}, {0.3f, 2.9f, 1.7f}, {0.1f, -0.4f, 0.35f}, 0.6f},
        {{1e4f, 0.0f, -1e5f}, {-1.5f, 0.5f, 1.0f}, {0.5f, 0.0f, -0.5f}, -0.4f},
        {{0.1f, 0.2f, 0.3f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        // Scales first and moves afterwards, with no rotation. That is the only kind of transform
        // for which the short way may stand in for the matrix.
        const glm::mat4 matrix = glm::scale(glm::translate(glm::mat4(1.0f), c.position), c.scale);
        const ColliderShape expected = ColliderShape::Sphere(matrix, c.center, c.radius);
        ColliderShape placed;
        placed.PlaceUnturnedSphere(c.position, c.scale, c.center, c.radius);
        EXPECT_EQ(placed.ShapeKind, ColliderShape::Kind::Sphere);
        for (int axis = 0; axis < 3; ++axis) {
            // EXPECT_EQ compares floats without any tolerance, so a result rounded differently in
            // the last bit fails. Only the sign of a zero goes unnoticed.
            EXPECT_EQ(placed.Center[axis], expected.Center[axis]) << "axis " << axis;
            EXPECT_EQ(placed.Min[axis], expected.Min[axis]) << "axis " << axis;
            EXPECT_EQ(placed.Max[axis], expected.Max[axis]) << "axis " << axis;
        }
        EXPECT_EQ(placed.Radius, expected.Radius);
    }
}

// Writes every trigger callback as (told collider, other collider, entered) for the walk below.
struct TriggerCall {
    const Collider* Self;
    const Collider* Other;
    bool Enter;
};
// SetUp does not empty this one; the walk clears it before each of its steps.
std::vector<TriggerCall> g_calls;

class TriggerRecorder final : public Component {
  public:
    std::string_view TypeName() const override { return "TriggerRecorder"; }
    void OnTriggerEnter(Collider& other) override {
        // The callback does not say which of the object's own colliders was touched. Looking it up
        // gives the right one because each recorded object has exactly one.
        g_calls.push_back({GetComponent<Collider>(), &other, true});
    }
    void OnTriggerExit(Collider& other) override {
        g_calls.push_back({GetComponent<Collider>(), &other, false});
    }
};

// A crowd walking about for many steps: each step tells exactly the pairs that began and ended since
// the last one (as testing every pair finds them), both sides of each once, and all its exits before
// its entries. Units are spheres that are never turned, turned ones, scaled ones and a few boxes;
// the map is of turned and unturned houses.
TEST_F(PhysicsTest, EveryStepTellsThePairsThatBeganAndEndedExitsFirst) {
    // The seed is fixed, so a build repeats the same walk on each run. The standard does not fix
    // how the distributions use the generator, nor the order in which the arguments of
    // glm::vec3(...) are evaluated, so another toolchain may produce another layout.
    std::mt19937 random(77u);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };
    std::vector<Collider*> colliders;
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 260; ++i) {
        GameObject* object = GameObject::Create("walker");
        Collider* collider = nullptr;
        if (chance(0.9)) {
            auto* sphere = object->AddComponent<SphereCollider>();
            sphere->SetRadius(uniform(0.15f, 0.35f));
            if (chance(0.3)) {
                sphere->SetCenter({uniform(-0.2f, 0.2f), 0.0f, uniform(-0.2f, 0.2f)});
            }
            collider = sphere;
        } else {
            auto* box = object->AddComponent<BoxCollider>();
            box->SetSize({uniform(0.2f, 0.6f), 0.5f, uniform(0.2f, 0.6f)});
            collider = box;
        }
        if (chance(0.3)) {
            object->GetTransform().SetLocalEulerAngles({0.0f, uniform(0.0f, 360.0f), 0.0f});
        }
        if (chance(0.3)) {
            object->GetTransform().SetLocalScale(glm::vec3(uniform(0.6f, 1.6f)));
        }
        // About a fifth of the walkers are no triggers. Two such walkers may overlap without being
        // a pair, but each of them still pairs with a house, which is a trigger.
        collider->SetIsTrigger(chance(0.8));
        object->AddComponent<Rigidbody>();
        object->AddComponent<TriggerRecorder>();
        colliders.push_back(collider);
        walkers.push_back(object);
    }
    // The houses get no body and are not moved after this, so they pair with walkers but not with
    // each other.
    for (int i = 0; i < 40; ++i) {
        GameObject* object = GameObject::Create("house");
        object->GetTransform().SetPosition({uniform(-8.0f, 8.0f), 0.0f, uniform(-8.0f, 8.0f)});
        if (chance(0.5)) {
            object->GetTransform().SetLocalEulerAngles({0.0f, uniform(0.0f, 90.0f), 0.0f});
        }
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize({uniform(0.5f, 2.5f), 1.0f, uniform(0.5f, 2.5f)});
        box->SetIsTrigger(true);
        object->AddComponent<TriggerRecorder>();
        colliders.push_back(box);
    }
    using Pair = std::pair<const Collider*, const Collider*>;
    // The same check as AllPairsOverlaps without the test for enabled colliders, because nothing
    // is switched off during this walk.
    auto touching = [&colliders] {
        std::set<Pair> pairs;
        for (size_t i = 0; i < colliders.size(); ++i) {
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                const Collider* a = colliders[i];
                const Collider* b = colliders[j];
                if ((a->IsTrigger() || b->IsTrigger()) &&
                    (a->AttachedRigidbody() != nullptr || b->AttachedRigidbody() != nullptr) &&
                    Physics::Intersects(*a, *b)) {
                    pairs.insert(std::minmax(a, b));
                }
            }
        }
        return pairs;
    };

    // Pairs that touched after the previous step. It starts empty, so at step 0 each touching pair
    // has to be told as an entry.
    std::set<Pair> before;
    std::size_t changes = 0;
    for (int step = 0; step < 25; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (GameObject* walker : walkers) {
            // Mostly short strides, as units walk; now and then a jump across the map.
            const glm::vec3 at = walker->GetTransform().Position();
            // Step 0 scatters the walkers, which were created without a position. Later strides
            // are at most 0.3 along each axis, so many pairs last over several steps while others
            // begin or end.
            const glm::vec3 next = step == 0 || chance(0.05)
                                       ? glm::vec3(uniform(-9.0f, 9.0f), 0.0f, uniform(-9.0f, 9.0f))
                                       : at + glm::vec3(uniform(-0.3f, 0.3f), 0.0f, uniform(-0.3f, 0.3f));
            walker->GetTransform().SetPosition(next);
        }
        g_calls.clear();
        // Runs the physics step alone, without the rest of a frame. The positions are then still
        // the ones it saw when touching() measures them.
        Physics::Step();
        const std::set<Pair> now = touching();

        std::set<Pair> entered;
        std::set<Pair> exited;
        // Keeps who was told about whom, and keeps repeats, while entered and exited fold both
        // directions into one pair. The multiset is what shows a side told twice or not at all.
        std::multiset<std::tuple<const Collider*, const Collider*, bool>> told;
        bool enterSeen = false;
        for (const TriggerCall& call : g_calls) {
            told.insert({call.Self, call.Other, call.Enter});
            (call.Enter ? entered : exited).insert(std::minmax(call.Self, call.Other));
            // Once an entry has been seen in this step, any exit after it is out of order.
            EXPECT_FALSE(!call.Enter && enterSeen) << "an exit after an entry";
            enterSeen = enterSeen || call.Enter;
        }
        std::set<Pair> expectedEntered;
        // set_difference needs sorted ranges, which std::set provides. With before = {A, B} and
        // now = {B, C}, the entries are {C} and the exits, with the arguments swapped below, {A}.
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                            std::inserter(expectedEntered, expectedEntered.end()));
        std::set<Pair> expectedExited;
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(),
                            std::inserter(expectedExited, expectedExited.end()));
        EXPECT_EQ(entered, expectedEntered);
        EXPECT_EQ(exited, expectedExited);
        // Both sides of every pair, each told once.
        EXPECT_EQ(g_calls.size(), 2 * (expectedEntered.size() + expectedExited.size()));
        for (const auto& [a, b] : expectedEntered) {
            EXPECT_EQ(told.count({a, b, true}), 1u);
            EXPECT_EQ(told.count({b, a, true}), 1u);
        }
        EXPECT_EQ(Physics::OverlapCount(), now.size());
        changes += expectedEntered.size() + expectedExited.size();
        before = now;
    }
    // If hardly anything met, the comparisons above would pass without testing much.
    EXPECT_GT(changes, 500u) << "the walk should make and break many pairs";
}

// The broadphase must find exactly the pairs that testing every pair finds, whatever the layout:
// movers of all sizes, turned and scaled boxes, a floor too big for the grid, colliders far apart.
// A map piece keeps its world volume between steps while nothing moves it; every way of changing it,
// or its parent, is seen at the next step.
TEST_F(PhysicsTest, AStillCollidersVolumeFollowsEveryChangeToItOrItsParent) {
    struct Case {
        const char* Name;
        // Brings the house to the unit by one means only. The unit itself stays where it is.
        std::function<void(GameObject& house, GameObject& parent)> Change;
    };
    // The unit's sphere begins at 3.5 - 0.25 = 3.25. Moving the house, its parent or its centre by
    // 3 makes it span 2 to 4. A parent scale of 4 makes it reach 4, as does a size of 8.
    // Stretching z by 8 gives a reach of 8 along z, which the turn by 90 degrees lays along x.
    const std::vector<Case> cases = {
        {"moved",
         [](GameObject& house, GameObject&) {
             Move(&house, {3.0f, 0.0f, 0.0f});
         }},
        {"its parent moved",
         [](GameObject&, GameObject& parent) {
             Move(&parent, {3.0f, 0.0f, 0.0f});
         }},
        {"its parent scaled",
         [](GameObject&, GameObject& parent) { parent.GetTransform().SetLocalScale(glm::vec3(4.0f)); }},
        {"turned and stretched",
         [](GameObject& house, GameObject&) {
             house.GetTransform().SetLocalScale({1.0f, 1.0f, 8.0f});
             house.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
         }},
        {"resized",
         [](GameObject& house, GameObject&) { house.GetComponent<BoxCollider>()->SetSize(glm::vec3(8.0f)); }},
        {"its centre moved",
         [](GameObject& house, GameObject&) {
             house.GetComponent<BoxCollider>()->SetCenter({3.0f, 0.0f, 0.0f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleans up at the start of each case; after the last one TearDown does it.
        Scene::Active().Clear();
        Frame::Run(kFrame);
        g_events.clear();
        GameObject* parent = GameObject::Create("parent");
        GameObject* house = House("house", {0.0f, 0.0f, 0.0f});  // reaches 1 each way
        house->GetTransform().SetParent(&parent->GetTransform(), false);
        Unit("unit", {3.5f, 0.0f, 0.0f});
        // Several frames without a change let the house settle as a still piece, so the change
        // below has to overcome whatever was kept of its volume.
        for (int frame = 0; frame < 3; ++frame) {
            Frame::Run(kFrame);
        }
        ASSERT_TRUE(g_events.empty());
        c.Change(*house, *parent);
        // A single frame: the change must be seen at the very next step, not some steps later.
        Frame::Run(kFrame);
        EXPECT_EQ(Sorted(g_events), (std::vector<std::string>{"house.Enter(unit)", "unit.Enter(house)"}));
    }
}

// A map piece's part in the pairs follows what is done to it or to the unit on it, at the next step.
TEST_F(PhysicsTest, AStillColliderFollowsItsTriggerFlagItsBodyAndTheCollidersAroundIt) {
    struct Case {
        const char* Name;
        // The unit in this test is no trigger, so this flag alone decides whether the pair counts
        // at the start.
        bool HouseIsTrigger;
        std::vector<std::string> Before;  // after the first steps
        std::function<void(GameObject& house, GameObject& unit)> Change;
        std::vector<std::string> After;  // at the step after the change, sorted
    };
    // Written in sorted order, because they are compared with the result of Sorted.
    const std::vector<std::string> entered = {"house.Enter(unit)", "unit.Enter(house)"};
    const std::vector<std::string> exited = {"house.Exit(unit)", "unit.Exit(house)"};
    // A pair that ends while both colliders stay in play, by a lost trigger flag, a stopped body
    // or a move, is told as exits. A house that is destroyed or disabled leaves silently, so those
    // rows list only the second house's entries. Giving the house a body changes nothing about the
    // pair and must not end and restart it.
    const std::vector<Case> cases = {
        {"made a trigger under a unit that is none",
         false,
         {},
         [](GameObject& house, GameObject&) { house.GetComponent<BoxCollider>()->SetIsTrigger(true); },
         entered},
        {"no longer a trigger under a unit that is none", true, entered,
         [](GameObject& house, GameObject&) { house.GetComponent<BoxCollider>()->SetIsTrigger(false); },
         exited},
        {"given a body, then still touching",
         true,
         entered,
         [](GameObject& house, GameObject&) { house.AddComponent<Rigidbody>(); },
         {}},
        {"given a body and moved away", true, entered,
         [](GameObject& house, GameObject&) {
             house.AddComponent<Rigidbody>();
             Move(&house, {9.0f, 0.0f, 0.0f});
         },
         exited},
        {"the unit's body stopped: two map pieces never pair", true, entered,
         [](GameObject&, GameObject& unit) { unit.GetComponent<Rigidbody>()->SetEnabled(false); }, exited},
        {"destroyed, and another placed where it stood",
         true,
         entered,
         [](GameObject& house, GameObject&) {
             Scene::Destroy(&house);
             House("second", {0.0f, 0.0f, 0.0f});
         },
         {"second.Enter(unit)", "unit.Enter(second)"}},
        {"disabled beside another piece",
         true,
         entered,
         [](GameObject& house, GameObject&) {
             House("second", {0.5f, 0.0f, 0.0f});
             house.GetComponent<BoxCollider>()->SetEnabled(false);
         },
         {"second.Enter(unit)", "unit.Enter(second)"}},
        {"its grandparent moved", true, entered,
         [](GameObject& house, GameObject&) {
             // The change is made two levels above the house, so looking only at the house and its
             // direct parent would miss it.
             Move(&house.GetTransform().Parent()->Parent()->GetGameObject(), {9.0f, 0.0f, 0.0f});
         },
         exited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Scene::Active().Clear();
        Frame::Run(kFrame);
        g_events.clear();
        GameObject* grandparent = GameObject::Create("grandparent");
        GameObject* parent = GameObject::Create("parent", &grandparent->GetTransform());
        GameObject* house = House("house", {0.0f, 0.0f, 0.0f});
        house->GetTransform().SetParent(&parent->GetTransform(), false);
        house->GetComponent<BoxCollider>()->SetIsTrigger(c.HouseIsTrigger);
        GameObject* unit = Unit("unit", {0.5f, 0.0f, 0.0f});
        // Unit makes a trigger by default; taking that away leaves the house as the only possible
        // trigger of the pair.
        unit->GetComponent<SphereCollider>()->SetIsTrigger(false);
        for (int frame = 0; frame < 3; ++frame) {
            Frame::Run(kFrame);
        }
        // Stops here if the start is already wrong, since the result after the change would then
        // mean nothing.
        ASSERT_EQ(Sorted(g_events), c.Before);
        g_events.clear();
        c.Change(*house, *unit);
        Frame::Run(kFrame);
        EXPECT_EQ(Sorted(g_events), c.After);
    }
}

// A piece of the map that is carried for a while (given a body, moved, its body taken again) is
// still again where it was set down, not where its volume was last kept as a still one.
TEST_F(PhysicsTest, AColliderThatStopsMovingIsFoundWhereItWasSetDown) {
    GameObject* house = House("house", {0.0f, 0.0f, 0.0f});
    GameObject* unit = Unit("unit", {0.5f, 0.0f, 0.0f});
    Frame::Run(kFrame);
    ASSERT_EQ(Sorted(g_events), (std::vector<std::string>{"house.Enter(unit)", "unit.Enter(house)"}));
    g_events.clear();
    // With a body the house becomes a mover while still touching the unit. The frame that follows
    // must add no event, as the log is not cleared before the exits are compared.
    auto* body = house->AddComponent<Rigidbody>();
    Frame::Run(kFrame);
    Move(house, {9.0f, 0.0f, 0.0f});
    Frame::Run(kFrame);
    EXPECT_EQ(Sorted(g_events), (std::vector<std::string>{"house.Exit(unit)", "unit.Exit(house)"}));
    g_events.clear();
    // Without a working body the house is a still piece again, now spanning x from 8 to 10. A
    // volume kept from its first place would reach from -1 to 1 and touch the unit at 0.5.
    body->SetEnabled(false);
    Frame::Run(kFrame);
    EXPECT_TRUE(g_events.empty()) << "the house touched the unit where it no longer stands";
    // The counterpart of the check above: the house must also be found at its new place, which
    // holds 9.5.
    Move(unit, {9.5f, 0.0f, 0.0f});
    Frame::Run(kFrame);
    EXPECT_EQ(Sorted(g_events), (std::vector<std::string>{"house.Enter(unit)", "unit.Enter(house)"}));
}

TEST_F(PhysicsTest, BroadphaseFindsExactlyThePairsOfAnAllPairsCheck) {
    std::mt19937 random(20240611u);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };

    std::vector<Collider*> colliders;
    for (int i = 0; i < 700; ++i) {
        GameObject* object = GameObject::Create("c" + std::to_string(i));
        Collider* collider = nullptr;
        if (chance(0.5)) {
            auto* sphere = object->AddComponent<SphereCollider>();
            sphere->SetRadius(uniform(0.05f, 1.2f));
            sphere->SetCenter({uniform(-0.5f, 0.5f), 0.0f, uniform(-0.5f, 0.5f)});
            collider = sphere;
        } else {
            auto* box = object->AddComponent<BoxCollider>();
            // Sizes start at zero along x and y, so very thin boxes are part of the mix.
            box->SetSize({uniform(0.0f, 3.0f), uniform(0.0f, 1.0f), uniform(0.1f, 3.0f)});
            collider = box;
        }
        collider->SetIsTrigger(chance(0.7));
        // About four in ten get no body and act as map pieces. Their pairs with one another do not
        // count.
        if (chance(0.6)) {
            object->AddComponent<Rigidbody>();
        }
        Engine::Transform& transform = object->GetTransform();
        transform.SetLocalEulerAngles({uniform(-30.0f, 30.0f), uniform(0.0f, 360.0f), 0.0f});
        transform.SetLocalScale({uniform(0.5f, 2.0f), uniform(0.5f, 2.0f), uniform(0.5f, 2.0f)});
        colliders.push_back(collider);
    }
    // A floor and a long border: too big for the grid's cells.
    for (glm::vec3 size : {glm::vec3(60.0f, 0.2f, 60.0f), glm::vec3(0.5f, 2.0f, 900.0f)}) {
        GameObject* object = GameObject::Create("big");
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        colliders.push_back(box);
    }
    colliders.back()->GetGameObject().AddComponent<Rigidbody>();  // the border crosses the floor
    // The floor gives the trigger and the border the body, so the two make a valid pair between
    // them.
    colliders[colliders.size() - 2]->SetIsTrigger(true);

    for (int round = 0; round < 6; ++round) {
        // Later rounds crowd the colliders together, then spread them over a far-off area.
        const float spread = round < 3 ? 20.0f - 6.0f * static_cast<float>(round) : 400.0f;
        const glm::vec3 offset = round == 5 ? glm::vec3(-3.0e4f, 7.0f, 1.0e5f) : glm::vec3(0.0f);
        // Some colliders leave and come back, some bodies stop and start again: map pieces become
        // movers and movers map pieces.
        for (size_t i = 0; i < colliders.size(); ++i) {
            // Another ninth of the colliders is off in each round: index 9 is off in round 0 and
            // back in round 1, when index 8 is off.
            colliders[i]->SetEnabled((i + static_cast<size_t>(round)) % 9 != 0);
            if (auto* body = colliders[i]->GetGameObject().GetComponent<Rigidbody>();
                body != nullptr && i % 11 == 0) {
                // Every eleventh collider, if it has a body, has it running in even rounds and
                // stopped in odd ones, so it changes its role from round to round.
                body->SetEnabled(round % 2 == 0);
            }
        }
        for (Collider* collider : colliders) {
            // The floor and the border are told by their name and stay where they were made.
            if (collider->GetGameObject().Name() != "big") {
                collider->GetTransform().SetPosition(offset + glm::vec3(uniform(-spread, spread),
                                                                        uniform(-1.0f, 1.0f),
                                                                        uniform(-spread, spread)));
            }
        }
        Physics::Step();
        // Taken after the step and before the next round moves anything, so both results describe
        // the same positions and switches.
        const PairSet wanted = AllPairsOverlaps(colliders);
        EXPECT_EQ(StepOverlaps(), wanted) << "round " << round;
        if (round == 2) {
            EXPECT_GT(wanted.size(), 1000u) << "the crowded round should test many pairs";
        }
    }
}

// Walkers crossing into other cells and rows step after step, and movers that come, go, leave the
// map, lose their place or outgrow the cells, must all be found as by an all-pairs check at every
// step.
TEST_F(PhysicsTest, BroadphaseFollowsMoversFromStepToStep) {
    std::mt19937 random(20270102u);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    std::vector<Collider*> colliders;
    for (int i = 0; i < 30; ++i) {
        GameObject* house = House("h" + std::to_string(i), {uniform(0.0f, 12.0f), 0.0f, uniform(0.0f, 12.0f)},
                                  {uniform(0.2f, 2.0f), 0.4f, uniform(0.2f, 2.0f)});
        colliders.push_back(house->GetComponent<Collider>());
    }
    struct Walker {
        GameObject* Object;
        // Centre of the circle of radius 1 that the walker follows. Positions are worked out
        // afresh from it at each step, so changing it moves the walker at once.
        glm::vec3 Home;
        float Phase;
    };
    std::vector<Walker> walkers;
    const auto addWalker = [&](int name) {
        // The origin is only a first place: the walking loop sets the real one before the next
        // step runs. Each unit goes into both lists, and both must be kept in line when one is
        // removed.
        GameObject* unit = Unit("u" + std::to_string(name), {0.0f, 0.0f, 0.0f});
        walkers.push_back(
            {unit, {uniform(0.0f, 12.0f), uniform(-0.2f, 0.2f), uniform(0.0f, 12.0f)}, uniform(0.0f, 6.3f)});
        colliders.push_back(unit->GetComponent<Collider>());
    };
    for (int i = 0; i < 300; ++i) {
        addWalker(i);
    }
    // These look the walker up at the time of the call. After step 26 removes number 20, the later
    // indices shift by one, so walker(30) then means the unit that had been number 31.
    const auto walker = [&walkers](std::size_t i) { return walkers[i].Object; };
    const auto collider = [&walkers](std::size_t i) { return walkers[i].Object->GetComponent<Collider>(); };
    const auto body = [&walkers](std::size_t i) { return walkers[i].Object->GetComponent<Rigidbody>(); };
    // Also serves as a marker: the walking loop skips a unit whose x equals it exactly. The value
    // has an exact float form, and the homes, between 0 and 12, keep the others well away from it.
    constexpr float kFarAway = 5.0e4f;
    // What befalls some walkers at a step, besides walking.
    struct Change {
        int step;
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {5, "one thrown far off the map",
         [&] {
             walker(3)->GetTransform().SetPosition({kFarAway, 0.0f, 0.0f});
         }},
        {9, "half the crowd placed anew",
         [&] {
             // Moves every second home, so half the crowd jumps in one step while the rest takes
             // its usual short stride.
             for (std::size_t i = 0; i < walkers.size(); i += 2) {
                 walkers[i].Home = {uniform(0.0f, 12.0f), 0.0f, uniform(0.0f, 12.0f)};
             }
         }},
        {12, "one placed at NaN", [&] { walkers[7].Home.x = std::numeric_limits<float>::quiet_NaN(); }},
        {16, "the NaN one back", [&] { walkers[7].Home.x = 6.0f; }},
        {18, "collider disabled and body stopped",
         [&] {
             collider(10)->SetEnabled(false);
             body(11)->SetEnabled(false);
         }},
        {22, "both back in the same frame as others go",
         [&] {
             // One collider and one body come back as another of each goes, so the number of
             // movers stays the same while its members change. A check of the count alone would
             // miss this.
             collider(10)->SetEnabled(true);
             body(11)->SetEnabled(true);
             collider(12)->SetEnabled(false);
             body(13)->SetEnabled(false);
         }},
        {24, "disabled and enabled again between steps",
         [&] {
             // By the time of the step the flags read as they did before, so only the switching
             // itself could leave a trace. The pairs must come out the same.
             collider(14)->SetEnabled(false);
             collider(14)->SetEnabled(true);
             body(15)->SetEnabled(false);
             body(15)->SetEnabled(true);
         }},
        {26, "one destroyed, new ones made",
         [&] {
             // The order matters: the collider is looked up through the walker, so it leaves the
             // list first, then the object is destroyed, then the walker is erased. Left in the
             // list, the all-pairs check would read a destroyed collider.
             std::erase(colliders, collider(20));
             Scene::Destroy(walker(20));
             walkers.erase(walkers.begin() + 20);
             for (int i = 0; i < 25; ++i) {
                 addWalker(1000 + i);
             }
         }},
        {30, "one grown wider than the cells",
         [&] { walker(30)->GetComponent<SphereCollider>()->SetRadius(3.0f); }},
    };
    for (int step = 0; step < 40; ++step) {
        // Changes come before the walk and the step, so a new home or a switched collider already
        // counts in the same step.
        for (const Change& change : changes) {
            if (change.step == step) {
                change.apply();
            }
        }
        // Each step adds 0.2 radians on a circle of radius 1, a stride of about 0.2, and a full
        // turn takes a little over 31 of the 40 steps.
        const float time = static_cast<float>(step) * 0.2f;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            // Thrown far off: stays there.
            if (walkers[i].Object->GetTransform().Position().x == kFarAway) {
                continue;
            }
            const float angle = walkers[i].Phase + time;
            // Built from Home and not added to the last position, so a NaN does not stick: once
            // Home.x is 6 again, the unit is back on its circle.
            walkers[i].Object->GetTransform().SetPosition(walkers[i].Home +
                                                          glm::vec3(std::cos(angle), 0.0f, std::sin(angle)));
        }
        if (step == 34) {
            // Set after the walking loop, which has just skipped this unit. From the next step its
            // x is no longer the marker value, so it circles its home again.
            walker(3)->GetTransform().SetPosition({6.0f, 0.0f, 6.0f});  // the far one back among the others
        }
        Frame::Run(kFrame);
        const PairSet wanted = AllPairsOverlaps(colliders);
        // Ends the test at the first wrong step, because later steps may only repeat the same
        // error.
        ASSERT_EQ(StepOverlaps(), wanted) << "step " << step;
        if (step == 0) {
            // Shows that the layout is dense enough for the comparison to mean something from the
            // first step on.
            EXPECT_GT(wanted.size(), 200u) << "the crowd should touch often";
        }
    }
}

}  // namespace
