/*
 * Checks a static registry that holds one model per type key and walks its models for Start and
 * Update. Recording models append each life cycle step to a shared list, and the tests compare
 * that list to see which steps ran and in what order. The registry outlives a single test, so the
 * fixture clears it both before and after. Several tests give up their own shared pointers first,
 * so that only the registry, or a walk in progress, can keep a model alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "korvel/Model/Models.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Korvel::Model::BaseModel;
using Korvel::Model::Models;

// Steps of all recording models in one list, so that the order between models shows as well as the
// order within one.
std::vector<std::string> g_calls;

// Records its life cycle as "<tag>.<step>".
class RecordingModel : public BaseModel {
  public:
    explicit RecordingModel(std::string tag = "model") : Tag(std::move(tag)) {}

    // Only records; unlike Start, End and Update it does not go on to the base class.
    BaseModel& Init() override {
        g_calls.push_back(Tag + ".Init");
        return *this;
    }
    BaseModel& Start() override {
        g_calls.push_back(Tag + ".Start");
        return BaseModel::Start();
    }
    BaseModel& End() override {
        g_calls.push_back(Tag + ".End");
        return BaseModel::End();
    }
    void Update(float deltaTime) override {
        // Recorded before the callback runs, so the entry carries the old tag even when the
        // callback renames the model or removes it from the registry.
        g_calls.push_back(Tag + ".Update");
        if (OnUpdate) {
            OnUpdate();
        }
        BaseModel::Update(deltaTime);
    }

    std::string Tag;
    std::function<void()> OnUpdate;
};

class FirstModel : public RecordingModel {
  public:
    FirstModel() : RecordingModel("first") {}
};
class SecondModel : public RecordingModel {
  public:
    SecondModel() : RecordingModel("second") {}
};
class ThirdModel : public RecordingModel {
  public:
    ThirdModel() : RecordingModel("third") {}
};

class ModelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Models::Clear();
        // Emptied after Models::Clear, so anything the clearing might record does not reach the
        // test.
        g_calls.clear();
    }
    void TearDown() override { Models::Clear(); }

    // Runs one update walk and returns just the steps of that walk; everything recorded earlier is
    // lost.
    static std::vector<std::string> UpdateOrder() {
        g_calls.clear();
        Models::Update(0.016f);
        return g_calls;
    }
};

TEST_F(ModelsTest, SecondAddUnderTheSameKeyIsRefusedAndLeavesTheFirstInPlace) {
    auto first = std::make_shared<RecordingModel>("a");
    auto second = std::make_shared<RecordingModel>("b");
    ASSERT_EQ(Models::Add(first), first);

    LogCapture log;
    EXPECT_EQ(Models::Add(second), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Model of type RecordingModel is already added to Models"));
    EXPECT_EQ(Models::Get<RecordingModel>(), first);
    // Only the first model appears: a refusal comes before Init, so a refused model is left as it
    // was.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Init"}));  // the refused model was not initialised
}

TEST_F(ModelsTest, OverwriteDropsTheOldModelWithoutEndingItAndTakesItsPlaceInTheOrder) {
    Models::Add<FirstModel>();
    auto old = Models::Add(std::make_shared<RecordingModel>("old"));
    Models::Add<ThirdModel>();
    std::weak_ptr<RecordingModel> oldAlive = old;
    // Gives up the test's own reference. Otherwise the weak pointer below could not expire,
    // whatever the registry did.
    old.reset();
    g_calls.clear();

    auto replacement = Models::Add(std::make_shared<RecordingModel>("new"), true, true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"new.Init"}));
    EXPECT_TRUE(oldAlive.expired());  // dropped, and End never ran
    // The new model stands between first and third, where the old one was, and not at the end as a
    // freshly added key would.
    EXPECT_EQ(UpdateOrder(), (std::vector<std::string>{"first.Update", "new.Update", "third.Update"}));
}

TEST_F(ModelsTest, AddWithoutInitRegistersWithoutInitialising) {
    auto model = Models::Add<FirstModel>(false, false);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(Models::Has<FirstModel>());
}

TEST_F(ModelsTest, GetMatchesDerivedModelsInRegistrationOrderWhileHasComparesKeysExactly) {
    auto second = Models::Add<SecondModel>();
    auto first = Models::Add<FirstModel>();
    EXPECT_FALSE(Models::Has<RecordingModel>());
    // Both models derive from RecordingModel, and the second was registered first, so it is the
    // one found. Has answers false for the same type because neither was added under that exact
    // key.
    EXPECT_EQ(Models::Get<RecordingModel>(), second);
    EXPECT_EQ(Models::Get<FirstModel>(), first);
    EXPECT_EQ(Models::Get<ThirdModel>(), nullptr);
}

TEST_F(ModelsTest, KeyIsTheTypeArgumentNotTheRunTimeType) {
    // The explicit type argument makes RecordingModel the key although the object is a FirstModel.
    // Get still finds it as a FirstModel because it looks at the object, while Has looks only at
    // the key.
    auto model = Models::Add<RecordingModel>(std::make_shared<FirstModel>());
    EXPECT_TRUE(Models::Has<RecordingModel>());
    EXPECT_FALSE(Models::Has<FirstModel>());
    EXPECT_EQ(Models::Get<FirstModel>(), model);
}

TEST_F(ModelsTest, RemoveDropsWhateverIsUnderTheKeyAndReturnsTheArgument) {
    auto other = std::make_shared<FirstModel>();
    EXPECT_EQ(Models::Remove(other), nullptr);  // nothing under FirstModel yet

    auto registered = Models::Add<FirstModel>();
    // The argument is a different object from the registered one. Its type alone picks the entry
    // to drop, and the caller gets its own argument back, not the model that was removed.
    EXPECT_EQ(Models::Remove(other), other);
    EXPECT_FALSE(Models::Has<FirstModel>());
    EXPECT_EQ(Models::Get<FirstModel>(), nullptr);
    EXPECT_EQ(std::find(g_calls.begin(), g_calls.end(), "first.End"), g_calls.end());
}

TEST_F(ModelsTest, AddIfNotExistsReturnsThePresentModelAndIgnoresTheGivenOne) {
    auto present = Models::Add<FirstModel>();
    auto ignored = std::make_shared<FirstModel>();
    g_calls.clear();

    EXPECT_EQ(Models::AddIfNotExists<FirstModel>(ignored, true), present);
    EXPECT_EQ(Models::AddIfNotExists<FirstModel>(true), present);
    EXPECT_TRUE(g_calls.empty());
    // Only the local variable owns it, so neither call kept a copy.
    EXPECT_EQ(ignored.use_count(), 1);  // not registered anywhere

    auto added = Models::AddIfNotExists<SecondModel>(true);
    EXPECT_EQ(Models::Get<SecondModel>(), added);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second.Init"}));
}

TEST_F(ModelsTest, ModelsAddedAfterRemovalsFillTheFreedPlacesMostRecentFirst) {
    Models::Add<FirstModel>();
    auto second = Models::Add<SecondModel>();
    auto third = Models::Add<ThirdModel>();
    Models::Add(std::make_shared<RecordingModel>("last"));
    // Places are 0 first, 1 second, 2 third, 3 last. Removing 1 and then 2 makes 2 the most
    // recently freed, so the next model added goes to 2 and the one after it to 1. Adding third
    // and then second therefore restores the original order.
    Models::Remove(second);
    Models::Remove(third);

    Models::Add<ThirdModel>();   // takes the place the third left
    Models::Add<SecondModel>();  // then the second's
    EXPECT_EQ(UpdateOrder(),
              (std::vector<std::string>{"first.Update", "second.Update", "third.Update", "last.Update"}));
}

TEST_F(ModelsTest, StartAndUpdateVisitEveryModelInRegistrationOrder) {
    Models::Add<SecondModel>();
    Models::Add<FirstModel>();
    g_calls.clear();
    Models::Start();
    Models::Update(0.1f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"second.Start", "first.Start", "second.Update", "first.Update"}));
}

TEST_F(ModelsTest, ModelRemovingItselfDuringUpdateFinishesAndTheWalkGoesOn) {
    auto first = Models::Add<FirstModel>();
    Models::Add<SecondModel>();
    // Captures a raw pointer because the callback is stored in the model itself; a shared pointer
    // here would make the model own itself and stay alive for good.
    first->OnUpdate = [raw = first.get()] {
        Models::Remove<FirstModel>(nullptr);
        raw->Tag = "first-after-removal";  // still alive: the walk holds it
    };
    // From here on the registry is the only owner, so after the removal inside the callback
    // nothing but the walk keeps the model alive.
    first.reset();

    EXPECT_EQ(UpdateOrder(), (std::vector<std::string>{"first.Update", "second.Update"}));
    // The removal holds for the next walk, and the callback does not run again.
    EXPECT_EQ(UpdateOrder(), (std::vector<std::string>{"second.Update"}));
}

TEST_F(ModelsTest, ModelRegisteredDuringUpdateIsUpdatedInTheSameWalk) {
    auto first = Models::Add<FirstModel>();
    // The new model lands behind the one being updated, so the walk still reaches it.
    // AddIfNotExists keeps a repeated update from adding it twice.
    first->OnUpdate = [] { Models::AddIfNotExists<SecondModel>(false); };
    EXPECT_EQ(UpdateOrder(), (std::vector<std::string>{"first.Update", "second.Update"}));
}

TEST_F(ModelsTest, NullModelIsRefusedWithAnError) {
    LogCapture log;
    EXPECT_EQ(Models::Add<FirstModel>(nullptr), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "null model"), 1);
    // The refusal leaves no empty entry behind, so the key stays free.
    EXPECT_FALSE(Models::Has<FirstModel>());
}

}  // namespace
