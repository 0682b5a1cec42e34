/*
 * Starts two analytics services and tells the second one about levels. The level happenings arrive
 * through CustomEventProcess with their raw arguments, where all other events are filtered out;
 * what comes through SendEvent is dropped.
 */
#include "game/Analytics/GameAnalyticsWrapper.h"

#include "engine/Analytics/GameAnalyticsSdk.h"
#include "engine/Analytics/PublisherAnalyticsSdk.h"
#include "engine/Core/Log.h"
#include "game/Enums/GameEvents.h"

namespace Game::Analytics {

namespace {

// The publisher is told of no attempts.
constexpr std::int32_t kAttempt = 0;

}  // namespace

void GameAnalyticsWrapper::Init() {
    Engine::GameAnalyticsSdk::Initialize();
    Engine::PublisherAnalyticsSdk::GameStarted();
}

// The game's named events stay on the device: only the levels are reported to the publisher.
void GameAnalyticsWrapper::SendEvent(const std::string& /*eventType*/,
                                     std::span<const AnalyticsParam> /*args*/) {}

void GameAnalyticsWrapper::CustomEventProcess(Korvel::Tools::EnumValue eventType,
                                              std::span<const Korvel::Tools::AppEventArg> parameters) {
    if (!eventType.Is<GameEvents>()) {
        return;
    }
    const GameEvents event = eventType.As<GameEvents>();
    if (event != GameEvents::LevelStart && event != GameEvents::LevelComplete &&
        event != GameEvents::LevelFail) {
        return;
    }
    // The level number has to be the first argument and an int; a number given as text counts as
    // absent.
    const auto* level = parameters.empty() ? nullptr : std::get_if<std::int32_t>(&parameters[0]);
    if (level == nullptr) {
        Engine::Log::Error("{} was raised without the level number first; the publisher is not told",
                           eventType.ToString());
        return;
    }
    // The filter above let three values through, so the other branch takes both LevelComplete and
    // LevelFail: a LevelFail with level 7 is sent as LevelComplete(7, 0).
    if (event == GameEvents::LevelStart) {
        Engine::PublisherAnalyticsSdk::LevelStart(*level, kAttempt);
    } else {
        Engine::PublisherAnalyticsSdk::LevelComplete(*level, kAttempt);
    }
}

}  // namespace Game::Analytics
