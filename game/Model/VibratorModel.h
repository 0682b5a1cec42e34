#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Game::Model {

// The phone's vibrator. On the desktop there is none: each call is recorded in memory instead, with
// its name and values, so that tests can see what the game asked for, and in the service log
// (Engine::ServiceLog) with the analytics calls.
class VibratorModel {
  public:
    struct Call {
        std::string Name;
        std::vector<std::int64_t> Values;

        bool operator==(const Call&) const = default;
    };

    VibratorModel() = delete;

    static void Vibrate(std::int64_t milliseconds);

    // Every call since the start or the last ClearCalls, oldest first.
    static const std::vector<Call>& Calls();
    static void ClearCalls();
};

}  // namespace Game::Model
