/*
 * Records game-analytics calls in the ServiceLog.
 */
#include "engine/Analytics/GameAnalyticsSdk.h"

namespace Engine {

void GameAnalyticsSdk::Initialize() {
    ServiceLog::Record({SERVICE, "Initialize", {}});
}

void GameAnalyticsSdk::NewDesignEvent(const std::string& eventName,
                                      const std::vector<std::pair<std::string, ServiceValue>>& fields) {
    ServiceCall call{SERVICE, "DesignEvent", {{"event", eventName}}};
    // The fields keep their order after the name; one also called "event" would replace the name
    // in the written line.
    call.Values.insert(call.Values.end(), fields.begin(), fields.end());
    ServiceLog::Record(std::move(call));
}

}  // namespace Engine
