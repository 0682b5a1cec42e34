/*
 * Drives a container of child models through creation, update, start, pausing and lookup, and
 * checks which children run and in what order. The children and a counting component append an
 * entry to the shared g_calls when they are started or updated, so a test compares that list with
 * the expected sequence. SetUp empties the list before a test, and UpdateOnce empties it again
 * before its single update, so what it returns belongs to that update alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Model/Base/ModelsContainer.h"
#include "korvel/Model/BaseComponent.h"

namespace {

using Game::Model::Base::ModelsContainer;
using Korvel::Model::BaseModel;

std::vector<std::string> g_calls;

class ChildModel : public BaseModel {
  public:
    // Sets only the flag and leaves the base Init uncalled, so the flag tells whether Create ran
    // Init.
    BaseModel& Init() override {
        Initialised = true;
        return *this;
    }
    BaseModel& Start() override {
        g_calls.push_back(Name + ".Start");
        return BaseModel::Start();
    }
    void Update(float /*deltaTime*/) override {
        g_calls.push_back(Name + ".Update");
        // The name is recorded before the hook runs, so a child that removes itself still shows up
        // in the list.
        if (OnUpdate) {
            OnUpdate(*this);
        }
    }

    std::string Name;
    int Value = 0;
    bool Initialised = false;
    std::function<void(ChildModel&)> OnUpdate;
};

class ChildContainer : public ModelsContainer<ChildModel> {
  public:
    std::shared_ptr<ChildModel> Add(std::string name, int value = 0) {
        auto child = Create(true);
        child->Name = std::move(name);
        child->Value = value;
        return child;
    }
    // Matches by address, so another child with the same name or value stays. If the container
    // held the last reference, the child is destroyed here and must not be used afterwards.
    void Remove(const ChildModel& child) {
        std::erase_if(All, [&child](const std::shared_ptr<ChildModel>& c) { return c.get() == &child; });
    }
};

class CountingComponent : public Korvel::Model::BaseComponent<ChildContainer> {
  public:
    explicit CountingComponent(const std::shared_ptr<ChildContainer>& model) : BaseComponent(model) {}
    void Start() override { g_calls.push_back("component.Start"); }
    void Update(float /*deltaTime*/) override { g_calls.push_back("component.Update"); }
};

class ModelsContainerTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }

    std::vector<std::string> UpdateOnce() {
        g_calls.clear();
        _container->Update(0.016f);
        return g_calls;
    }

    std::shared_ptr<ChildContainer> _container = std::make_shared<ChildContainer>();
};

TEST_F(ModelsContainerTest, CreateAppendsAndInitialisesOnlyWhenAsked) {
    auto initialised = _container->Create(true);
    auto plain = _container->Create(false);
    EXPECT_TRUE(initialised->Initialised);
    EXPECT_FALSE(plain->Initialised);
    EXPECT_EQ(_container->All, (std::vector<std::shared_ptr<ChildModel>>{initialised, plain}));
    EXPECT_TRUE(g_calls.empty());  // created children are not started
}

TEST_F(ModelsContainerTest, ChildRemovingItselfMakesTheNextWaitAndAppendedChildrenRunInTheSameWalk) {
    _container->Add("a");
    auto b = _container->Add("b");
    _container->Add("c");
    b->OnUpdate = [this](ChildModel& self) {
        self.OnUpdate = nullptr;
        _container->Remove(self);  // the container held the last reference
    };
    _container->All.front()->OnUpdate = [this](ChildModel& self) {
        self.OnUpdate = nullptr;
        _container->Add("d");
    };
    // Without this reset the test's own pointer would keep b alive, and its removal would not
    // destroy it in the middle of the walk.
    b.reset();

    // The list is a, b, c, d when b removes itself from index 1. That moves c to index 1 and d to
    // index 2, and the walk goes on at index 2, so c waits for the next update.
    EXPECT_EQ(UpdateOnce(), (std::vector<std::string>{"a.Update", "b.Update", "d.Update"}));
    EXPECT_EQ(UpdateOnce(), (std::vector<std::string>{"a.Update", "c.Update", "d.Update"}));
}

TEST_F(ModelsContainerTest, PausedContainerUpdatesNoChildButStillStartsThem) {
    _container->Add("a");
    _container->Add("b");
    _container->AddComponent(std::make_shared<CountingComponent>(_container));
    _container->SetPaused(true);
    EXPECT_TRUE(UpdateOnce().empty());

    _container->Start();
    // Start ignores the pause and reaches the children in the order they were added, then the
    // component.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "component.Start"}));

    _container->SetPaused(false);
    EXPECT_EQ(UpdateOnce(), (std::vector<std::string>{"a.Update", "b.Update"}));  // not its own components
}

TEST_F(ModelsContainerTest, GetAndWhereFilterByPredicateAndWhereReadsAllWhenWalked) {
    _container->Add("a", 1);
    auto b = _container->Add("b", 2);
    auto even = [](const ChildModel& child) { return child.Value % 2 == 0; };

    EXPECT_EQ(_container->Get(even), b);
    EXPECT_EQ(_container->Get([](const ChildModel& child) { return child.Value > 5; }), nullptr);

    // The sequence does not copy the matches: d is added later and is still found, since 2 and 4
    // pass the predicate and 1 does not.
    auto sequence = _container->Where(even);
    auto d = _container->Add("d", 4);  // added after the sequence was made
    std::vector<std::shared_ptr<ChildModel>> found(sequence.begin(), sequence.end());
    EXPECT_EQ(found, (std::vector<std::shared_ptr<ChildModel>>{b, d}));
}

// In C++ a Get declared in a derived class hides inherited ones of the same name unless a
// using-declaration brings them back. Losing the component lookup that way would stop this test
// compiling.
TEST_F(ModelsContainerTest, ComponentLookupStaysReachableBesideThePredicateGet) {
    auto component = _container->AddComponent(std::make_shared<CountingComponent>(_container));
    EXPECT_EQ(_container->Get<CountingComponent>(), component);
}

}  // namespace
