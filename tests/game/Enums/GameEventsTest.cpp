/*
 * Checks that an app event hands its arguments to subscribers with enum values still typed, and
 * that a flag set over an enum without flags keeps its value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Ad/AdType.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/GameFlag.h"
#include "korvel/Tools/AppEventsProvider.h"
#include "korvel/Tools/FlagsContainer.h"

namespace Game {
namespace {

using Korvel::Tools::AppEventArg;
using Korvel::Tools::AppEventsProvider;
using Korvel::Tools::EnumValue;

TEST(GameEvents, AdvertEventsCarryTheAdvertTypeByName) {
    std::vector<std::string> heard;
    const Engine::EventToken token =
        AppEventsProvider::Action.Subscribe([&](EnumValue type, std::span<const AppEventArg> list) {
            // The subscription hears each event triggered while it lasts, so the LevelStart below
            // arrives here too. It carries one argument, and returning early keeps list[1] from
            // being read past its end.
            if (!type.Is<GameEvents>() || type.As<GameEvents>() != GameEvents::VideoAdStarted) {
                return;
            }
            const auto* adType = std::get_if<EnumValue>(&list[0]);
            ASSERT_NE(adType, nullptr);
            ASSERT_TRUE(adType->Is<Ad::AdType>());
            heard.push_back(adType->ToString() + "/" + std::to_string(std::get<std::int32_t>(list[1])));
        });
    AppEventsProvider::TriggerEvent(GameEvents::VideoAdStarted, {Ad::AdType::None, 0});
    AppEventsProvider::TriggerEvent(GameEvents::LevelStart, {3});
    // The callback captures locals of this test by reference, so it must be gone before they are.
    AppEventsProvider::Action.Unsubscribe(token);

    EXPECT_EQ(heard, std::vector<std::string>{"None/0"});
    // The provider remembers the last event itself; it is still there without a subscriber.
    EXPECT_EQ(AppEventsProvider::LastEvent().Type.ToString(), "LevelStart");
}

// The game's flag set has no flag yet; storing and restoring it must still be harmless: only a
// clear of the default is told, and no bit ever changes.
TEST(GameFlag, AFlagSetWithoutFlagsNeverChangesItsValue) {
    Korvel::Tools::FlagsContainer<Model::GameFlag> flags;
    int changes = 0;
    flags.ChangedEvent.Subscribe([&](Model::GameFlag, bool) { ++changes; });
    flags.CopyFrom(flags.Value());
    // 6 is binary 110: two bits that belong to no flag and must not get into the value.
    flags.CopyFrom(static_cast<Model::GameFlag>(6));
    flags.Clear();
    flags.Set(Model::GameFlag::None);
    EXPECT_EQ(changes, 0);
    flags.Clear(Model::GameFlag::None);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(flags.Value(), Model::GameFlag::None);
}

}  // namespace
}  // namespace Game
