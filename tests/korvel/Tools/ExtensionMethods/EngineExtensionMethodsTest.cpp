/*
 * Checks the helpers that destroy, copy, activate, reparent and layer scene objects. Objects are
 * created in the active scene, and destruction during play takes effect once Frame::Run ends a
 * frame, so tests step frames before looking at the result. Ref handles turn false when their
 * target is destroyed, which lets a test observe that without touching a dead pointer. Bad input
 * is checked by counting the errors that LogCapture holds. The scene, the clock and the playing
 * flag are shared, so the fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Time.h"
#include "engine/Platform/Application.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/FieldVisitor.h"
#include "korvel/Tools/ExtensionMethods/EngineExtensionMethods.h"

namespace {

using namespace Korvel::Tools::ExtensionMethods;
using Engine::Frame;
using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Ref;

// Test component that counts its own wakes. Awakes is left out of Fields, so the visitor sees _tag
// alone; a copy can then be checked for carried data and for its own wake separately.
class Marker : public Engine::Component {
  public:
    std::string_view TypeName() const override { return "Marker"; }
    void Fields(Engine::FieldVisitor& v) override { v("_tag", _tag); }
    int _tag = 0;
    int Awakes = 0;

  protected:
    void Awake() override { ++Awakes; }
};

class EngineExtensionMethodsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Time::Reset();
        Engine::ComponentRegistry::Register<Marker>("Marker");
    }
    // Playing is switched back on because one test turns it off. Clearing the scene keeps a later
    // Find from meeting an object with the same name from an earlier test.
    void TearDown() override {
        Engine::Application::SetPlaying(true);
        Engine::Scene::Active().Clear();
    }
};

TEST_F(EngineExtensionMethodsTest, DestroyWaitsForTheEndOfTheFrameOrForItsDelay) {
    Ref<GameObject> now = GameObject::Create("now");
    Ref<GameObject> later = GameObject::Create("later");
    Destroy(now.Get());
    Destroy(later.Get(), 2.0f);
    EXPECT_TRUE(now);  // still answers until the frame ends

    Frame::Run(0.25f);
    EXPECT_FALSE(now);
    // With the frame above this makes seven frames of 0.25 s, or 1.75 s, short of the 2 s delay.
    // The eighth reaches exactly 2 s, as 0.25 is exact in binary and the sum does not drift.
    for (int i = 0; i < 6; ++i) {
        Frame::Run(0.25f);
    }
    EXPECT_TRUE(later);  // 1.75 s of game time
    Frame::Run(0.25f);
    EXPECT_FALSE(later);
}

TEST_F(EngineExtensionMethodsTest, OutsidePlayDestructionIsImmediateEvenWithADelay) {
    Engine::Application::SetPlaying(false);
    Ref<GameObject> object = GameObject::Create("tool object");
    Ref<Marker> marker = GameObject::Create("marked")->AddComponent<Marker>();
    // No frame is run after this, so both handles can turn false only if the delay is ignored and
    // the objects go at once.
    Destroy(object.Get(), 5.0f);
    DestroyComponent(marker.Get());
    EXPECT_FALSE(object);
    EXPECT_FALSE(marker);
}

TEST_F(EngineExtensionMethodsTest, TypedDestroysRemoveTheComponentOrTheWholeObject) {
    GameObject* object = GameObject::Create("holder");
    Ref<Marker> marker = object->AddComponent<Marker>();
    Destroy<Marker>(object);
    Frame::Run(0.016f);
    EXPECT_FALSE(marker);
    ASSERT_EQ(Engine::Scene::Active().Find("holder"), object);

    // Held by Ref because the object dies with the frame. The holder above can stay a raw pointer,
    // since it loses its component but lives on.
    Ref<GameObject> owner = GameObject::Create("owner");
    DestroyGO(owner->AddComponent<Marker>());
    Frame::Run(0.016f);
    EXPECT_FALSE(owner);
}

TEST_F(EngineExtensionMethodsTest, AbsentTargetsAreLoggedAndIgnored) {
    LogCapture log;
    Destroy(nullptr);
    DestroyComponent(nullptr, 1.0f);
    Destroy<Marker>(nullptr);
    // An object without the component counts as an absent target: it is logged, and the object
    // itself must survive the frame. The five calls here match the four and one errors counted
    // below.
    Destroy<Marker>(GameObject::Create("without marker"));
    DestroyGO<Marker>(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Can't destroy null obj"), 4);
    EXPECT_EQ(log.Count(LogLevel::Error, "Can't destroy null component"), 1);
    Frame::Run(0.016f);
    EXPECT_NE(Engine::Scene::Active().Find("without marker"), nullptr);
}

TEST_F(EngineExtensionMethodsTest, CopyGoesBesideItsSourceUnlessToldOtherwiseAndWakesOnlyIfActive) {
    GameObject* shelf = GameObject::Create("shelf");
    GameObject* original = GameObject::Create("original", &shelf->GetTransform());
    original->GetTransform().SetLocalPosition({2, 0, 0});
    Marker& marker = *original->AddComponent<Marker>();
    marker._tag = 7;

    // A null parent means the parent of the source, not the top of the scene. The last argument
    // makes the copy inactive, so Awake does not run and Awakes stays 0.
    Marker* hidden = Copy(&marker, nullptr, "hidden", false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->_tag, 7);
    EXPECT_EQ(hidden->GetTransform().Parent(), &shelf->GetTransform());
    EXPECT_EQ(hidden->GetTransform().LocalPosition(), glm::vec3(2, 0, 0));
    EXPECT_EQ(hidden->GetGameObject().Name(), "hidden");
    EXPECT_EQ(hidden->Awakes, 0);

    GameObject* elsewhere = GameObject::Create("elsewhere");
    GameObject* shown = Copy(original, &elsewhere->GetTransform());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name(), "original");
    EXPECT_EQ(shown->GetTransform().Parent(), &elsewhere->GetTransform());
    EXPECT_EQ(shown->GetComponent<Marker>()->Awakes, 1);

    LogCapture log;
    EXPECT_EQ(Copy(static_cast<const GameObject*>(nullptr)), nullptr);
    // A bare nullptr carries no component type, so the casts pick which form of Copy is called.
    EXPECT_EQ(Copy(static_cast<const Marker*>(nullptr)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Null prefab"), 2);
}

TEST_F(EngineExtensionMethodsTest, ActivationHelpersActOnTheComponentsObject) {
    GameObject* parent = GameObject::Create("parent");
    Marker& marker = *GameObject::Create("child", &parent->GetTransform())->AddComponent<Marker>();

    EXPECT_EQ(&Deactivate(marker), &marker);
    EXPECT_FALSE(marker.GetGameObject().ActiveSelf());
    Activate(marker);
    // Deactivating the parent leaves the child's own flag on. The two differ here: ActiveSelf
    // reads that flag, IsActivate the state including the parents.
    Deactivate(*parent);
    EXPECT_TRUE(marker.GetGameObject().ActiveSelf());
    EXPECT_FALSE(IsActivate(marker));  // active itself, but under an inactive parent
    Activate(*parent);
    // The parent is active again by now, so the false below comes from the child's own flag.
    SetActive(marker, false);
    EXPECT_FALSE(IsActivate(marker));
}

TEST_F(EngineExtensionMethodsTest, SetParentKeepsWorldOrLocalPlacementAsAsked) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    Marker& kept = *GameObject::Create("kept")->AddComponent<Marker>();
    Marker& local = *GameObject::Create("local")->AddComponent<Marker>();
    kept.GetTransform().SetLocalPosition({1, 0, 0});
    local.GetTransform().SetLocalPosition({1, 0, 0});

    // Keeping the world place means the local x becomes 1 - 10 = -9 under the parent. Without it
    // the local 1 stays, and the world x becomes 10 + 1 = 11.
    EXPECT_EQ(&SetParent(kept, &parent->GetTransform(), true), &kept);
    SetParent(local, &parent->GetTransform(), false);
    EXPECT_EQ(kept.GetTransform().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(local.GetTransform().Position(), glm::vec3(11, 0, 0));
    EXPECT_EQ(GetChilds(*parent), (std::vector<GameObject*>{&kept.GetGameObject(), &local.GetGameObject()}));
}

TEST_F(EngineExtensionMethodsTest, LayerSetsReachInactiveDescendantsAndBadLayersChangeNothing) {
    GameObject* root = GameObject::Create("root");
    GameObject* hidden = GameObject::Create("hidden", &root->GetTransform());
    GameObject* deep = GameObject::Create("deep", &hidden->GetTransform());
    hidden->SetActive(false);

    SetLayerRecursively(*root, 14);
    EXPECT_EQ(root->Layer(), 14);
    EXPECT_EQ(hidden->Layer(), 14);
    EXPECT_EQ(deep->Layer(), 14);

    LogCapture log;
    // The refused layer gives one error for the whole tree, not one for each object, and the
    // earlier 14 stays in place.
    SetLayerRecursively(root->GetTransform(), 40);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(deep->Layer(), 14);
}

TEST_F(EngineExtensionMethodsTest, LayerMasks) {
    const uint32_t mask = (1u << 0) | (1u << 8) | (1u << 14) | (1u << 31);
    EXPECT_EQ(HasLayers(mask), (std::vector<int>{0, 8, 14, 31}));
    EXPECT_EQ(HasLayers(0), std::vector<int>{});
    EXPECT_TRUE(HasLayer(mask, 31));
    EXPECT_FALSE(HasLayer(mask, 9));
    // Shifting a 32-bit value by 32 or by a negative count is undefined, so the range has to be
    // checked before the shift. With every bit set, false can come only from that check.
    EXPECT_FALSE(HasLayer(0xFFFFFFFFu, 32));
    EXPECT_FALSE(HasLayer(0xFFFFFFFFu, -1));
}

}  // namespace
