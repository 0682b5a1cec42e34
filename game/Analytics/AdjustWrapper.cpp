/*
 * Starts the attribution SDK with the app token from the service settings and ignores the named
 * events handed to it.
 */
#include "game/Analytics/AdjustWrapper.h"

#include "engine/Analytics/AttributionSdk.h"
#include "game/ServiceSettings.h"

namespace Game::Analytics {

void AdjustWrapper::SendEvent(const std::string& /*eventType*/, std::span<const AnalyticsParam> /*args*/) {}

void AdjustWrapper::Init() {
    InitAdjust(ServiceSettings::AttributionAppToken());
}

void AdjustWrapper::InitAdjust(const std::string& adjustAppToken) {
    Engine::AttributionConfig config(adjustAppToken, Engine::AttributionEnvironment::Production, true);
    config.LogLevel = Engine::AttributionLogLevel::Info;
    config.SendInBackground = true;
    // Start is handed the config, so its options are set before this call.
    Engine::AttributionSdk::Start(config);
}

}  // namespace Game::Analytics
