#pragma once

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
};

}  // namespace Engine
