/*
 * Checks how a model holds its components and passes life cycle calls on to them. The test
 * components write each call they receive into one shared list, so a test can compare both which
 * calls arrived and in what order. The model owns its components, while a component only refers
 * back to its model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "korvel/Model/BaseComponent.h"
#include "korvel/Model/BaseModel.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Korvel::Model::BaseComponent;
using Korvel::Model::BaseModel;

// Shared by all the components of a test and cleared in SetUp; without that, calls from an earlier
// test would show up in the comparisons.
std::vector<std::string> g_calls;

// Re-exports two members of the base so that tests can reach them. The class name is part of an
// error message checked below.
class HouseLikeModel : public BaseModel {
  public:
    using BaseModel::Components;
    using BaseModel::UpdateComponents;
};

// Init is recorded too, although no test expects to find it: that is how the tests notice if a
// model starts passing it on.
class Timer : public BaseComponent<HouseLikeModel> {
  public:
    Timer(const std::shared_ptr<HouseLikeModel>& model, std::string tag)
        : BaseComponent<HouseLikeModel>(model), Tag(std::move(tag)) {}
    void Init() override { g_calls.push_back(Tag + ".Init"); }
    void Start() override { g_calls.push_back(Tag + ".Start"); }
    void Update(float /*deltaTime*/) override { g_calls.push_back(Tag + ".Update"); }
    void End() override { g_calls.push_back(Tag + ".End"); }
    std::string Tag;
};

// Adds no behaviour. It exists to be a different exact type that is still a Timer, which tells
// exact matching from matching by base class.
class FastTimer : public Timer {
  public:
    using Timer::Timer;
};

class BaseModelTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }

    // Held by shared_ptr because components are built from one, and because a test drops it to see
    // the model die.
    std::shared_ptr<HouseLikeModel> _model = std::make_shared<HouseLikeModel>();
};

TEST_F(BaseModelTest, SecondComponentOfTheSameExactTypeIsRefusedButReturned) {
    auto first = _model->AddComponent(std::make_shared<Timer>(_model, "a"));
    auto second = std::make_shared<Timer>(_model, "b");

    LogCapture log;
    // The refused component comes back as if accepted, so the return value does not tell whether
    // it was attached; the size and Get below do.
    EXPECT_EQ(_model->AddComponent(second), second);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("HouseLikeModel already has component of type Timer"));
    EXPECT_EQ(_model->Components.size(), 1u);
    EXPECT_EQ(_model->Get<Timer>(), first);
}

TEST_F(BaseModelTest, LookupsMatchTheExactTypeOnly) {
    auto fast = _model->AddComponent(std::make_shared<FastTimer>(_model, "fast"));
    // A lookup by dynamic_cast would find the FastTimer here.
    EXPECT_EQ(_model->Get<Timer>(), nullptr);
    EXPECT_EQ(_model->RemoveComponent<Timer>(), nullptr);
    EXPECT_EQ(_model->Get<FastTimer>(), fast);
    // A Timer may join: FastTimer is another exact type.
    auto plain = _model->AddComponent(std::make_shared<Timer>(_model, "plain"));
    EXPECT_EQ(_model->Get<Timer>(), plain);
}

TEST_F(BaseModelTest, AddComponentsRefusesNoneEvenOfTheSameType) {
    std::vector<std::shared_ptr<BaseComponent<>>> batch{std::make_shared<Timer>(_model, "a"),
                                                        std::make_shared<Timer>(_model, "b")};
    LogCapture log;
    // Skips the duplicate check: AddComponent would have refused "b". Both updates arriving shows
    // that both are attached.
    _model->AddComponents(batch);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    _model->UpdateComponents(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update"}));
}

TEST_F(BaseModelTest, LifeCycleReachesComponentsInListOrderAndInitLeavesThemAlone) {
    _model->AddComponent(std::make_shared<Timer>(_model, "a"));
    _model->AddComponent(std::make_shared<FastTimer>(_model, "b"));
    // Comparing addresses shows that the call returns the model itself, which allows chaining.
    // Init leaves no entry in the list below.
    EXPECT_EQ(&_model->Init(), _model.get());
    EXPECT_EQ(&_model->Start(), _model.get());
    _model->Update(0.1f);
    EXPECT_EQ(&_model->End(), _model.get());
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.End", "b.End"}));
    EXPECT_EQ(_model->Components.size(), 2u);  // End leaves them attached
}

TEST_F(BaseModelTest, RemoveComponentDetachesWithoutEndingAndRemoveAllEndsThenDetaches) {
    auto a = _model->AddComponent(std::make_shared<Timer>(_model, "a"));
    _model->AddComponent(std::make_shared<FastTimer>(_model, "b"));

    EXPECT_EQ(_model->RemoveComponent<Timer>(), a);
    EXPECT_TRUE(g_calls.empty());
    // Added again, "a" now stands behind "b", which is why "b" ends first below.
    _model->AddComponent(a);

    _model->RemoveAllComponents();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.End", "a.End"}));
    EXPECT_TRUE(_model->Components.empty());
}

TEST_F(BaseModelTest, ComponentKnowsItsModelWithoutKeepingItAlive) {
    auto timer = _model->AddComponent(std::make_shared<Timer>(_model, "a"));
    std::shared_ptr<HouseLikeModel> typed = timer->Model();
    EXPECT_EQ(typed, _model);
    EXPECT_EQ(static_cast<const BaseComponent<>&>(*timer).Model(), _model);
    // This pointer is a second owner; unless it lets go, resetting _model would not destroy the
    // model.
    typed.reset();

    _model.reset();
    // The timer outlives its model here, so code that uses Model() has to be ready for null.
    EXPECT_EQ(timer->Model(), nullptr);
}

TEST_F(BaseModelTest, NullComponentIsRefusedWithAnError) {
    LogCapture log;
    // An empty pointer of a concrete type, so that the component type can still be deduced.
    EXPECT_EQ(_model->AddComponent(std::shared_ptr<Timer>()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "null component"), 1);
    EXPECT_TRUE(_model->Components.empty());
}

}  // namespace
