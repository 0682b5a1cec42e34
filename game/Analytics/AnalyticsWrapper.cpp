/*
 * Gives the adapters their shared parts: an empty default for raw happenings and the conversion of
 * a parameter list into a map.
 */
#include "game/Analytics/AnalyticsWrapper.h"

#include "engine/Core/Log.h"

namespace Game::Analytics {

void AnalyticsWrapper::CustomEventProcess(Korvel::Tools::EnumValue /*eventType*/,
                                          std::span<const Korvel::Tools::AppEventArg> /*parameters*/) {}

std::map<std::string, AnalyticsValue> AnalyticsWrapper::ToDictionary(std::span<const AnalyticsParam> args) {
    std::map<std::string, AnalyticsValue> dictionary;
    for (const AnalyticsParam& arg : args) {
        // emplace leaves an existing entry alone, so "time" given as 4 and then as 5 stays 4.
        if (!dictionary.emplace(arg.Key, arg.Value).second) {
            Engine::Log::Error("An analytics event names \"{}\" twice; its first value is kept", arg.Key);
        }
    }
    return dictionary;
}

}  // namespace Game::Analytics
