#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Analytics/ServiceLog.h"

namespace Engine {

// The game-analytics service, as a stand-in: each call is recorded in the ServiceLog under
// SERVICE and nothing leaves the machine.
class GameAnalyticsSdk {
  public:
    static constexpr const char* SERVICE = "GameAnalytics";

    GameAnalyticsSdk() = delete;

    // Starts the service; recorded as "Initialize".
    static void Initialize();
    // A named event of the game's own with its fields; recorded as "DesignEvent" with "event" (the
    // name) followed by the fields.
    static void NewDesignEvent(const std::string& eventName,
                               const std::vector<std::pair<std::string, ServiceValue>>& fields);
};

}  // namespace Engine
