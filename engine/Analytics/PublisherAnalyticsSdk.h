#pragma once

#include <cstdint>

namespace Engine {

// The publisher's analytics service, as a stand-in: each call is recorded in the ServiceLog under
// SERVICE and nothing leaves the machine. It has no call of its own for a failed level: a lost
// level is reported as a completion.
class PublisherAnalyticsSdk {
  public:
    static constexpr const char* SERVICE = "PublisherAnalytics";

    PublisherAnalyticsSdk() = delete;

    // Recorded as "GameStarted".
    static void GameStarted();
    // Recorded as "LevelStart" and "LevelComplete" with "level" and "attempt".
    static void LevelStart(std::int32_t level, std::int32_t attempt);
    static void LevelComplete(std::int32_t level, std::int32_t attempt);
};

}  // namespace Engine
