/*
 * Checks that a static event provider records an event before it calls the listeners, passes them
 * the caller's own arguments, and keeps its order when a listener raises a further event. Tests
 * subscribe through Listen, which stores the token, raise events with TriggerEvent, and compare
 * what the listeners appended to _heard. TearDown then unsubscribes the stored tokens. The fixture
 * does not reset the last event, so a test that reads it has to raise one first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "korvel/Tools/AppEventsProvider.h"
#include "tests/korvel/TestEnums.h"

namespace Korvel::Tools {
namespace {

using KorvelTests::Colour;
using KorvelTests::Flag;

// The bus is static: every test leaves it without listeners.
class AppEventsProviderTest : public ::testing::Test {
  protected:
    // A test may already have unsubscribed one of these tokens itself, so Unsubscribe has to
    // tolerate a second call. The final check also catches a subscription that was made without
    // Listen.
    void TearDown() override {
        for (Engine::EventToken token : _tokens) {
            AppEventsProvider::Action.Unsubscribe(token);
        }
        EXPECT_FALSE(AppEventsProvider::Action.HasSubscribers());
    }

    template <class F>
    Engine::EventToken Listen(F listener) {
        // emplace_back gives a reference into _tokens, but the return type is a value, so the
        // caller's token survives later growth of the vector.
        return _tokens.emplace_back(AppEventsProvider::Action.Subscribe(std::move(listener)));
    }

    std::vector<std::string> _heard;
    std::vector<Engine::EventToken> _tokens;
};

TEST_F(AppEventsProviderTest, WithoutListenersOnlyTheLastEventIsKept) {
    AppEventsProvider::TriggerEvent(Colour::Red, {7, std::string("Load")});
    const AppEvent& last = AppEventsProvider::LastEvent();
    EXPECT_EQ(last.Type, EnumValue(Colour::Red));
    ASSERT_EQ(last.Parameters.size(), 2u);
    EXPECT_EQ(std::get<std::int32_t>(last.Parameters[0]), 7);
    EXPECT_EQ(std::get<std::string>(last.Parameters[1]), "Load");

    AppEventsProvider::TriggerEvent(Flag::A, {});
    EXPECT_EQ(AppEventsProvider::LastEvent().Type, EnumValue(Flag::A));
    EXPECT_TRUE(AppEventsProvider::LastEvent().Parameters.empty());
}

TEST_F(AppEventsProviderTest, ListenersHearTheCallersOwnArgumentsInSubscriptionOrder) {
    // The listeners hold args by reference and stay subscribed until TearDown, when args is gone.
    // Nothing may be triggered in between.
    const std::vector<AppEventArg> args = {Flag::C, 0};
    for (const char* name : {"first", "second"}) {
        Listen([this, name, &args](EnumValue type, std::span<const AppEventArg> list) {
            EXPECT_EQ(list.data(), args.data());  // not a copy
            // The last event is recorded before anyone hears it.
            EXPECT_EQ(AppEventsProvider::LastEvent().Type, type);
            _heard.push_back(std::string(name) + ":" + type.ToString());
        });
    }
    AppEventsProvider::TriggerEvent(Colour::Red, args);
    EXPECT_EQ(_heard, (std::vector<std::string>{"first:Red", "second:Red"}));
}

TEST_F(AppEventsProviderTest, ListenersTellEnumsApartBeforeReadingTheNumber) {
    Listen([this](EnumValue type, std::span<const AppEventArg> list) {
        if (!type.Is<Colour>() || type.As<Colour>() != Colour::Red) {
            return;
        }
        // get_if gives null when the item is not an enum, and Is<Flag> then rejects Colour::None
        // from the second event. list[0] needs a non-empty list, which the three calls below
        // provide.
        const auto* flag = std::get_if<EnumValue>(&list[0]);
        if (flag != nullptr && flag->Is<Flag>()) {
            _heard.push_back(flag->ToString());
        }
    });
    AppEventsProvider::TriggerEvent(Flag::A, {Flag::B});  // number 1, like Red, in another enum
    AppEventsProvider::TriggerEvent(Colour::Red, {Colour::None});
    AppEventsProvider::TriggerEvent(Colour::Red, {Flag::B});
    EXPECT_EQ(_heard, std::vector<std::string>{"B"});
}

TEST_F(AppEventsProviderTest, AListenerRaisingAnotherHappeningKeepsTheFirstOnesArguments) {
    bool nested = false;
    Listen([&](EnumValue type, std::span<const AppEventArg> list) {
        if (type.Is<Colour>() && !nested) {
            nested = true;
            // The inner call runs this listener again before the outer one goes on, so "A:99" is
            // written first. The outer list must still read 1 afterwards.
            AppEventsProvider::TriggerEvent(Flag::A, {99});
        }
        _heard.push_back(type.ToString() + ":" + std::to_string(std::get<std::int32_t>(list[0])));
    });
    AppEventsProvider::TriggerEvent(Colour::Red, {1});
    EXPECT_EQ(_heard, (std::vector<std::string>{"A:99", "Red:1"}));
    EXPECT_EQ(AppEventsProvider::LastEvent().Type, EnumValue(Flag::A));
}

TEST_F(AppEventsProviderTest, TheLastEventCanBeRaisedAgainWithItsOwnArguments) {
    AppEventsProvider::TriggerEvent(Colour::Red, {5, std::string("a text longer than a short string")});
    const AppEvent& last = AppEventsProvider::LastEvent();
    // The arguments passed in belong to the very record that this call replaces. The long text
    // needs its own buffer in common string implementations, so reading it after the old record
    // was released would show.
    AppEventsProvider::TriggerEvent(last.Type, last.Parameters);
    ASSERT_EQ(last.Parameters.size(), 2u);
    EXPECT_EQ(std::get<std::string>(last.Parameters[1]), "a text longer than a short string");
}

TEST_F(AppEventsProviderTest, AnUnsubscribedListenerHearsNothing) {
    const Engine::EventToken token =
        Listen([this](EnumValue type, std::span<const AppEventArg>) { _heard.push_back(type.ToString()); });
    AppEventsProvider::TriggerEvent(Colour::Red, {});
    AppEventsProvider::Action.Unsubscribe(token);
    AppEventsProvider::TriggerEvent(Colour::None, {});
    EXPECT_EQ(_heard, std::vector<std::string>{"Red"});
}

}  // namespace
}  // namespace Korvel::Tools
