/*
 * Checks the object pool: prewarming, popping, pushing and what happens when there is nothing to
 * give. Each component type has an entry with a holder object under an inactive "~Pool" root,
 * where idle instances are parked. A pop takes the most recently parked instance that fits, and
 * otherwise copies a Source or a registered template; with none of these it returns null. SetUp
 * names no Source for the pool, so each test decides whether one exists by calling Spawn with one
 * or by writing templates.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "korvel/Pooling/Pool.h"
#include "korvel/Tools/ExtensionMethods/EngineExtensionMethods.h"
#include "tests/korvel/PoolingFixture.h"

namespace PoolingTests {
namespace {

using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Scene;
using Korvel::Pooling::Pool;

class PoolTest : public PoolingFixture {
  protected:
    void SetUp() override {
        PoolingFixture::SetUp();
        _root = GameObject::Create("root");
        Pool::Init(&_root->GetTransform());
        // Pool::Init creates this child, so it can only be looked up afterwards.
        _poolRoot = _root->GetTransform().Find("~Pool");
        _source = Korvel::Tools::ExtensionMethods::Copy(
            static_cast<const LampEffect*>(GameObject::Create("lamp source")->AddComponent<LampEffect>()));
        _target = &GameObject::Create("target")->GetTransform();
    }

    GameObject* _root = nullptr;
    Engine::Transform* _poolRoot = nullptr;
    LampEffect* _source = nullptr;
    Engine::Transform* _target = nullptr;
};

TEST_F(PoolTest, PoolRootIsInactiveSoParkedInstancesStayInactiveWhateverTheirOwnFlag) {
    ASSERT_NE(_poolRoot, nullptr);
    EXPECT_FALSE(_poolRoot->GetGameObject().ActiveSelf());

    Pool::Spawn(_source, 1);
    Engine::Transform* holder = _poolRoot->Find("LampEffect");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->ChildCount(), 1);
    GameObject& parked = holder->GetChild(0).GetGameObject();
    // Switches on the instance's own flag. The root above it is inactive, so the instance stays
    // inactive in the hierarchy and Awake does not run.
    parked.SetActive(true);
    EXPECT_FALSE(parked.ActiveInHierarchy());
    EXPECT_EQ(parked.GetComponent<LampEffect>()->Awakes, 0);  // never woken while parked
}

TEST_F(PoolTest, SpawningNoneMakesTheEntryAndHolderWhileCountingMakesNothing) {
    EXPECT_EQ(Pool::GetPoolCount<UnitView>(), 0);
    // With false the entry is only looked up; with true, as in later tests, it is made when
    // missing.
    EXPECT_EQ(Pool::GetPoolEntry<UnitView>(false), nullptr);
    EXPECT_EQ(_poolRoot->ChildCount(), 0);

    Pool::Spawn<UnitView>(0);
    ASSERT_NE(Pool::GetPoolEntry<UnitView>(false), nullptr);
    ASSERT_NE(_poolRoot->Find("UnitView"), nullptr);
    // The holder is named after the component type and starts empty.
    EXPECT_EQ(_poolRoot->Find("UnitView")->ChildCount(), 0);
    EXPECT_EQ(Pool::GetPoolCount<UnitView>(), 0);
}

TEST_F(PoolTest, IdleInstancesComeBackLastInFirstOutThenSourceCopiesAlwaysActive) {
    // Parks two copies and also makes _source the entry's Source, which the third pop below
    // copies.
    std::vector<LampEffect*> spawned = Pool::GetPoolEntry<LampEffect>(true)->SpawnAndReturn(_source, 2);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 2);

    EXPECT_EQ(Pool::Pop<LampEffect>(_target, false), spawned[1]);
    EXPECT_EQ(Pool::Pop<LampEffect>(_target, false), spawned[0]);
    EXPECT_FALSE(spawned[0]->GetGameObject().ActiveSelf());  // asked inactive, left inactive

    // Both idle instances are out, so this one is a fresh copy of the Source. The false is
    // honoured for idle instances only: the copy arrives active.
    LampEffect* third = Pool::Pop<LampEffect>(_target, false);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, spawned[0]);
    EXPECT_NE(third, spawned[1]);
    EXPECT_TRUE(third->GetGameObject().ActiveSelf());
    EXPECT_EQ(third->GetTransform().Parent(), _target);
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 0);  // copies made on demand join only when pushed
}

TEST_F(PoolTest, PoppedInstanceArrivesAtZeroWithScaleOneUnderItsNewParentKeepingItsRotation) {
    Pool::Spawn(_source, 1);
    LampEffect* lamp = Pool::Pop<LampEffect>(_target);
    const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    lamp->GetTransform().SetLocalPosition({4, 5, 6});
    lamp->GetTransform().SetLocalScale({3, 3, 3});
    lamp->GetTransform().SetLocalRotation(turned);
    Pool::PushToPool(lamp);

    GameObject* elsewhere = GameObject::Create("elsewhere");
    // The parent is away from the origin, so a local position of zero shows that the instance is
    // placed relative to its new parent and does not keep its place in the world.
    elsewhere->GetTransform().SetLocalPosition({100, 0, 0});
    EXPECT_EQ(Pool::Pop<LampEffect>(&elsewhere->GetTransform()), lamp);
    EXPECT_EQ(lamp->GetTransform().Parent(), &elsewhere->GetTransform());
    EXPECT_EQ(lamp->GetTransform().LocalPosition(), glm::vec3(0));
    EXPECT_EQ(lamp->GetTransform().LocalScale(), glm::vec3(1));
    // Position and scale are reset on a pop, but rotation is not; callers that need an upright
    // instance must set it themselves.
    EXPECT_EQ(lamp->GetTransform().LocalRotation(), turned);
    EXPECT_TRUE(lamp->IsActiveAndEnabled());
    // Woken by the first pop only. Parking and popping again reuses the same object.
    EXPECT_EQ(lamp->Awakes, 1);
}

TEST_F(PoolTest, PredicatePopsTakeTheMostRecentMatchOrCopyFromTheRegistry) {
    WriteTemplate("Templates/Blue", "LampEffect", R"({"_color": 7})");
    WritePrefabs({"Templates/Blue"});
    std::vector<LampEffect*> idle = Pool::GetPoolEntry<LampEffect>(true)->SpawnAndReturn(_source, 3);
    // Idle instances 0 and 2 now match the predicate and 1 does not. The most recent match is 2,
    // then 0, which leaves only 1 parked.
    idle[0]->_color = 2;
    idle[2]->_color = 2;

    auto two = [](const LampEffect& lamp) { return lamp._color == 2; };
    EXPECT_EQ(Pool::Pop<LampEffect>(_target, true, two), idle[2]);
    EXPECT_EQ(Pool::Pop<LampEffect>(_target, true, two), idle[0]);

    // No idle instance matches: a new copy of the matching template, though Source and idle ones exist.
    LampEffect* blue =
        Pool::Pop<LampEffect>(_target, true, [](const LampEffect& lamp) { return lamp._color == 7; });
    ASSERT_NE(blue, nullptr);
    EXPECT_NE(blue, idle[1]);
    EXPECT_EQ(blue->_color, 7);
    // Still idle instance 1: a predicate that fits nothing idle does not use up what is parked.
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 1);
    // No idle instance and no template has colour 8. The Source is not offered as a substitute, so
    // the result is null.
    EXPECT_EQ(Pool::Pop<LampEffect>(_target, true, [](const LampEffect& lamp) { return lamp._color == 8; }),
              nullptr);
}

TEST_F(PoolTest, PushParksOnceTellingPoolablesAndRefusingNull) {
    LampEffect* lamp = Pool::Pop<LampEffect>(_target);
    EXPECT_EQ(lamp, nullptr);  // nothing idle, no Source, no template
    Pool::Spawn(_source, 1);
    lamp = Pool::Pop<LampEffect>(_target);
    ASSERT_NE(lamp, nullptr);

    Pool::PushToPool(lamp);
    EXPECT_EQ(lamp->Pushes, 1);
    EXPECT_FALSE(lamp->GetGameObject().ActiveSelf());
    EXPECT_EQ(lamp->GetTransform().Parent(), _poolRoot->Find("LampEffect"));

    LogCapture log;
    // The second push is refused before the instance is told, so its push count stays 1 and the
    // pool does not list it twice.
    Pool::PushToPool(lamp);
    Pool::PushToPool<LampEffect>(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "already in the pool"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Trying to push null obj"), 1);
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 1);
    EXPECT_EQ(lamp->Pushes, 1);
}

TEST_F(PoolTest, PrewarmWithoutATemplateSaysSoAndMakesNothing) {
    LogCapture log;
    Pool::Spawn<LampEffect>(3);
    Pool::Spawn<LampEffect>(0);  // a prewarm of none still looks its template up
    // Without a template the result is an empty optional, not an empty list. Each of the three
    // calls logs its own error, even the one that asks for none.
    EXPECT_FALSE(Pool::SpawnAndReturn<LampEffect>(3).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "There is no prefab of type LampEffect"), 3);
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 0);
}

TEST_F(PoolTest, ASecondInitMakesANewRootForTheEntriesMadeFromThenOn) {
    Pool::Spawn(_source, 1);
    GameObject* other = GameObject::Create("other root");
    Pool::Init(&other->GetTransform());
    Engine::Transform* second = other->GetTransform().Find("~Pool");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->GetGameObject().ActiveSelf());
    EXPECT_NE(second, _poolRoot);

    Pool::Spawn<UnitView>(0);
    EXPECT_NE(second->Find("UnitView"), nullptr) << "a new entry lives under the new root";
    ASSERT_NE(_poolRoot->Find("LampEffect"), nullptr) << "an earlier entry keeps its holder";
    // The entry for this type was made under the first root and keeps its holder there, so the new
    // copy joins the earlier one: 1 + 1 = 2.
    Pool::Spawn(_source, 1);
    EXPECT_EQ(_poolRoot->Find("LampEffect")->ChildCount(), 2);
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 2);
}

TEST_F(PoolTest, PrewarmFromTheRegistryCopiesTheTemplate) {
    WriteTemplate("Templates/Lamp", "LampEffect", R"({"_color": 3})");
    WritePrefabs({"Templates/Lamp"});
    std::optional<std::vector<LampEffect*>> spawned = Pool::SpawnAndReturn<LampEffect>(2);
    ASSERT_TRUE(spawned.has_value());
    ASSERT_EQ(spawned->size(), 2u);
    // The value comes from the template's JSON, so the copies carry the template's fields.
    EXPECT_EQ((*spawned)[1]->_color, 3);
    Pool::Spawn<LampEffect>(1);
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 3);
}

TEST_F(PoolTest, PopBesideABehaviourNeedsAnExistingEntry) {
    // Placed under _target so that the pop can show it uses the parent of the given behaviour, not
    // the behaviour itself.
    GameObject* sibling = GameObject::Create("sibling", _target);
    LampEffect& beside = *sibling->AddComponent<LampEffect>();

    LogCapture log;
    // This form of Pop does not create an entry. It logs an error and returns null until something
    // else, here Spawn, has made one.
    EXPECT_EQ(Pool::Pop(beside), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "There is no pool of type LampEffect"), 1);
    EXPECT_EQ(Pool::GetPoolEntry<LampEffect>(false), nullptr);

    Pool::Spawn(_source, 1);
    LampEffect* popped = Pool::Pop(beside);
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->GetTransform().Parent(), _target);
    EXPECT_TRUE(popped->GetGameObject().ActiveSelf());
}

TEST_F(PoolTest, PushAllParksEveryElementInOrderAndEmptiesTheList) {
    Pool::Spawn(_source, 0);  // only names the Source: the pops below copy it
    std::vector<LampEffect*> lamps{Pool::Pop<LampEffect>(_target), Pool::Pop<LampEffect>(_target)};
    // A second list of the same two lamps, made now because the first one is emptied by the push.
    std::vector<Engine::Ref<LampEffect>> refs{lamps[0], lamps[1]};

    Pool::PushAllToPoolAndClear(lamps);
    EXPECT_TRUE(lamps.empty());
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 2);
    // Elements are parked from front to back, so the last one comes out first. Lamp 0 stays
    // parked.
    EXPECT_EQ(Pool::Pop<LampEffect>(_target), refs[1].Get());

    // Lamp 0 is still in the pool and is refused as a duplicate, while lamp 1 is parked again. The
    // list is emptied all the same.
    Pool::PushAllToPoolAndClear(refs);
    EXPECT_TRUE(refs.empty());
}

TEST_F(PoolTest, InstanceDestroyedWhileParkedIsNeverHandedOut) {
    std::vector<LampEffect*> idle = Pool::GetPoolEntry<LampEffect>(true)->SpawnAndReturn(_source, 2);
    // Destroys the instance that would be popped next. The count drops from 2 to 1, and the pop
    // goes on to the one below it.
    Scene::DestroyImmediate(&idle[1]->GetGameObject());
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 1);
    EXPECT_EQ(Pool::Pop<LampEffect>(_target), idle[0]);
}

}  // namespace
}  // namespace PoolingTests
