/*
 * Checks how Prefabs reads its registry file, groups templates by component type and copies them.
 * Each test writes its files first and then triggers loading through its first access, so any log
 * capture for loading errors has to be in place before that access. Templates are told apart by
 * their _color value, which stands for their identity throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "korvel/Prefabs.h"
#include "tests/korvel/PoolingFixture.h"

namespace PoolingTests {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Korvel::Prefabs;

class PrefabsTest : public PoolingFixture {};

// Reduces templates to their colours, so one comparison checks the members of a group, their
// number and their order.
template <class T>
std::vector<int> Colors(const std::vector<T*>& lamps) {
    std::vector<int> colors;
    colors.reserve(lamps.size());
    for (const T* lamp : lamps) {
        colors.push_back(lamp->_color);
    }
    return colors;
}

TEST_F(PrefabsTest, TemplatesOfOneTypeFormAGroupInListedOrderAndTypesMatchExactly) {
    WriteTemplate("Templates/LampA", "LampEffect", R"({"_color": 1})");
    WriteTemplate("Templates/LampB", "LampEffect", R"({"_color": 2})");
    WriteTemplate("Templates/Unit", "UnitView");
    // Listed after the UnitView on purpose: the lamp group must still come out as 1, 2, 3 although
    // another type lies between its members.
    WriteTemplate("Templates/LampC", "LampEffect", R"({"_color": 3})");
    WriteTemplate("Templates/Fancy", "FancyLamp", R"({"_color": 9})");
    WritePrefabs(
        {"Templates/LampA", "Templates/LampB", "Templates/Unit", "Templates/LampC", "Templates/Fancy"});

    ASSERT_NE(Prefabs::Instance(), nullptr);
    ASSERT_NE(Prefabs::LoadPrefab<LampEffect>(), nullptr);
    EXPECT_EQ(Prefabs::LoadPrefab<LampEffect>()->_color, 1);
    EXPECT_EQ(Colors(Prefabs::LoadAllPrefabs<LampEffect>()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(
        Prefabs::LoadPrefab<LampEffect>([](const LampEffect& lamp) { return lamp._color == 3; })->_color, 3);
    // A template with colour 9 exists, but it is a FancyLamp, so a search among LampEffects must
    // not find it.
    EXPECT_EQ(Prefabs::LoadPrefab<LampEffect>([](const LampEffect& lamp) { return lamp._color == 9; }),
              nullptr);
    EXPECT_EQ(Colors(Prefabs::LoadAllPrefabs<FancyLamp>()), (std::vector<int>{9}));
    EXPECT_TRUE(Prefabs::HasPrefab<UnitView>());
}

TEST_F(PrefabsTest, TemplateOfADerivedTypeIsNotFoundUnderItsBase) {
    WriteTemplate("Templates/Fancy", "FancyLamp");
    WritePrefabs({"Templates/Fancy"});

    EXPECT_FALSE(Prefabs::HasPrefab<LampEffect>());
    EXPECT_EQ(Prefabs::LoadPrefab<LampEffect>(), nullptr);
    EXPECT_TRUE(Prefabs::LoadAllPrefabs<LampEffect>().empty());
    EXPECT_TRUE(Prefabs::HasPrefab<FancyLamp>());
}

TEST_F(PrefabsTest, MissingRegistryLoadsNothingAndIsTriedAgainOnTheNextAccess) {
    {
        // Limited to this block so that it covers only the accesses made without a registry file.
        LogCapture log;
        EXPECT_EQ(Prefabs::Instance(), nullptr);
        EXPECT_EQ(Prefabs::LoadPrefab<LampEffect>(), nullptr);
        // Two accesses fail here and either may report it, so only a lower bound is checked.
        EXPECT_GE(log.Count(LogLevel::Error, "Prefabs"), 1);
    }
    WriteTemplate("Templates/Lamp", "LampEffect", R"({"_color": 4})");
    WritePrefabs({"Templates/Lamp"});
    // The earlier null must not be remembered, or the file written just now would go unnoticed.
    ASSERT_NE(Prefabs::Instance(), nullptr);
    EXPECT_EQ(Prefabs::LoadPrefab<LampEffect>()->_color, 4);
}

TEST_F(PrefabsTest, AbsentEntriesAreDroppedWithOneErrorAndTheRestIsIndexed) {
    WriteTemplate("Templates/Lamp", "LampEffect", R"({"_color": 5})");
    // This template loads, but its root has no component, so there is no type to index it under.
    Write("Templates/Bare", R"({"$type": "Template", "root": {"name": "Bare"}})");
    WritePrefabs({"Templates/Missing", "Templates/Lamp", "Templates/Bare"});

    // Capturing starts before Instance(), because the registry is read and its entries are checked
    // during that call.
    LogCapture log;
    Prefabs* prefabs = Prefabs::Instance();
    ASSERT_NE(prefabs, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Prefabs asset has null entries"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Templates/Bare' has no BaseBehaviour"), 1);
    EXPECT_EQ(Prefabs::LoadPrefab<LampEffect>()->_color, 5);

    // Starts with an entry to show that IsValid appends to the list and does not clear it.
    std::vector<std::string> errors{"earlier problem"};
    EXPECT_FALSE(prefabs->IsValid(errors));
    // Of the three listed paths only the lamp is usable; the missing file and the bare template
    // account for one message each.
    EXPECT_EQ(errors, (std::vector<std::string>{"earlier problem", "Missing prefab!", "Missing prefab!"}));
}

TEST_F(PrefabsTest, CopyPrefabMakesANamedCopyWithTheTemplatesFieldsOrNothingWithoutATemplate) {
    WriteTemplate("Templates/Lamp", "LampEffect", R"({"_color": 6})");
    WritePrefabs({"Templates/Lamp"});
    Engine::GameObject* parent = Engine::GameObject::Create("parent");

    // The arguments are the parent, the name and whether the copy is active.
    LampEffect* copy = Prefabs::CopyPrefab<LampEffect>(&parent->GetTransform(), "Lamp 1", false);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, Prefabs::LoadPrefab<LampEffect>());
    EXPECT_EQ(copy->_color, 6);
    EXPECT_EQ(copy->GetGameObject().Name(), "Lamp 1");
    EXPECT_EQ(copy->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf());
    EXPECT_EQ(copy->Awakes, 0);  // made inactive, it has not woken

    // An empty name keeps the name the template has, and an active copy wakes before the call
    // returns.
    LampEffect* unnamed = Prefabs::CopyPrefab<LampEffect>(nullptr, "", true);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetGameObject().Name(), "LampEffect");  // the template's own name
    EXPECT_EQ(unnamed->GetTransform().Parent(), nullptr);      // a template's copy goes to the scene root
    EXPECT_EQ(unnamed->Awakes, 1);

    // No UnitView template is listed, so there is nothing to copy.
    EXPECT_EQ(Prefabs::CopyPrefab<UnitView>(nullptr, "", true), nullptr);
    // The only lamp template has colour 6, so the predicate rejects it. The result is null, with
    // no fallback to a template that does not match.
    EXPECT_EQ(
        Prefabs::CopyPrefab<LampEffect>([](const LampEffect& l) { return l._color == 0; }, nullptr, "", true),
        nullptr);
}

}  // namespace
}  // namespace PoolingTests
