/*
 * Checks Engine::Event: the order in which handlers run, the ways to remove them, and what happens
 * when the list changes while a raise is under way. Handlers append to a list or count up, and the
 * test compares the outcome with the exact calls expected. The rule behind many of these tests is
 * that a raise works through the handlers present when it began, so additions and removals made by
 * a handler count from the next raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Event.h"

namespace {

using Engine::Event;

// Puts its Id in the hundreds of what it records, so a call names its receiver: Id 1 raised with 7
// gives 107. Calls is borrowed and must outlive the listener's use.
struct Listener {
    std::vector<int>* Calls;
    int Id;
    void OnRaised(int value) { Calls->push_back(Id * 100 + value); }
};

TEST(EventTest, RaisesHandlersInSubscriptionOrder) {
    Event<int> event;
    std::vector<int> calls;
    Listener a{&calls, 1};
    Listener b{&calls, 2};
    event.Subscribe(&a, &Listener::OnRaised);
    event.Subscribe([&calls](int v) { calls.push_back(v); });
    event.Subscribe(&b, &Listener::OnRaised);
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<int>{107, 7, 207}));
}

TEST(EventTest, UnsubscribeByTokenAndByObjectAndMethod) {
    Event<int> event;
    std::vector<int> calls;
    Listener a{&calls, 1};
    Listener b{&calls, 2};
    event.Subscribe(&a, &Listener::OnRaised);
    auto token = event.Subscribe([&calls](int v) { calls.push_back(v); });
    event.Subscribe(&b, &Listener::OnRaised);
    event.Unsubscribe(token);
    event.Unsubscribe(&a, &Listener::OnRaised);
    event.Raise(1);
    // Only b is left: 2 * 100 + 1.
    EXPECT_EQ(calls, (std::vector<int>{201}));
    EXPECT_TRUE(event.HasSubscribers());
    event.Unsubscribe(&b, &Listener::OnRaised);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared before the first handler so that it can be captured by reference; it gets its value
    // further down, before the raise that reads it.
    Engine::EventToken second;
    Engine::EventToken first = event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(first);   // itself
        event.Unsubscribe(second);  // one that has not run yet in this raise
        event.Subscribe([&] { calls.push_back("added"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });

    event.Raise();
    // "second" still runs although it was unsubscribed before its turn, and "added" has to wait
    // for the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(EventTest, NestedRaiseSeesTheListAsItWasWhenItBegan) {
    Event<int> event;
    std::vector<int> calls;
    event.Subscribe([&](int depth) {
        calls.push_back(depth);
        // Only the outer raise subscribes and raises again; without this check the nesting would
        // never end.
        if (depth == 0) {
            event.Subscribe([&](int d) { calls.push_back(100 + d); });
            event.Raise(1);
        }
    });
    event.Raise(0);
    // The inner raise began after the subscription, so it calls the new handler; the outer does not.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 101}));
}

TEST(EventTest, ClearDuringRaiseStillFinishesThatRaise) {
    Event<> event;
    int calls = 0;
    event.Subscribe([&] {
        ++calls;
        // The handler after this one is still called in the same raise, which brings the count to
        // 2; the second raise finds no handlers and leaves it there.
        event.Clear();
    });
    event.Subscribe([&] { ++calls; });
    event.Raise();
    EXPECT_EQ(calls, 2);
    event.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace

namespace {

TEST(EventTest, ClearOutsideARaiseRemovesEveryHandler) {
    Engine::Event<> event;
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        event.Subscribe([&] { ++calls; });
    }
    event.Clear();
    event.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, AHandlerMayDestroyTheObjectThatOwnsTheEvent) {
    struct Owner {
        Engine::Event<> Completed;
    };
    auto owner = std::make_unique<Owner>();
    int later = 0;
    // Destroys the event in the middle of its own Raise, so what is left of that raise cannot
    // depend on the event's members.
    owner->Completed.Subscribe([&] { owner.reset(); });
    owner->Completed.Subscribe([&] { ++later; });
    owner->Completed.Raise();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(later, 1) << "the raise finishes with the list it began with";
}

TEST(EventTest, ARemovedHandlerLetsGoOfWhatItHeldAndItsRoomServesTheNextWithoutMixingThemUp) {
    Event<int> event;
    EXPECT_FALSE(event.HasSubscribers());
    event.Raise(1);  // nobody has subscribed yet: nothing to call
    std::vector<int> calls;
    auto held = std::make_shared<int>(5);
    const Engine::EventToken first = event.Subscribe([&calls, held](int v) { calls.push_back(*held + v); });
    Listener listener{&calls, 3};
    event.Subscribe(&listener, &Listener::OnRaised);
    // The handler's copy is now the only owner of the 5, so the next raise also shows that the
    // event keeps captures alive.
    held.reset();
    event.Raise(1);
    event.Unsubscribe(first);
    event.Unsubscribe(&listener, &Listener::OnRaised);
    EXPECT_FALSE(event.HasSubscribers());
    // The two removed entries are reused, newest first; neither may still call its old handler or
    // answer to its old token or object.
    event.Subscribe([&calls](int v) { calls.push_back(-v); });
    const Engine::EventToken third = event.Subscribe([&calls](int v) { calls.push_back(1000 + v); });
    // Both removals are stale: the token and the listener belong to entries that now serve other
    // handlers, and neither of those may be lost.
    event.Unsubscribe(first);
    event.Unsubscribe(&listener, &Listener::OnRaised);
    event.Raise(2);
    event.Unsubscribe(third);
    event.Raise(4);
    // The first raise gives 5 + 1 = 6 and 3 * 100 + 1 = 301, the second -2 and 1002, and the last,
    // with the third handler gone, only -4.
    EXPECT_EQ(calls, (std::vector<int>{6, 301, -2, 1002, -4}));
}

TEST(EventTest, AHandlerRemovedOutsideARaiseReleasesItsCapturesAtOnce) {
    Event<> event;
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    const Engine::EventToken token = event.Subscribe([held] { ++*held; });
    // Leaves the captured copy as the only owner, so watch expires exactly when the handler itself
    // is destroyed.
    held.reset();
    EXPECT_FALSE(watch.expired());
    event.Unsubscribe(token);
    EXPECT_TRUE(watch.expired()) << "a spare entry keeps no handler alive";
}

}  // namespace
