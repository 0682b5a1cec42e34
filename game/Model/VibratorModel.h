#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Game::Model {

// The phone's vibrator. Each call is recorded in memory, with its name and values, so that tests can
// see what the game asked for, and in the service log (Engine::ServiceLog) with the analytics calls.
// A platform with a vibrator (a phone's browser) installs it as the device, which vibrates while the
// player has vibration switched on; on the desktop there is none.
class VibratorModel {
  public:
    struct Call {
        std::string Name;
        std::vector<std::int64_t> Values;

        bool operator==(const Call&) const = default;
    };

    VibratorModel() = delete;

    // The platform's vibrator, given the duration; nullptr for none.
    using Device = void (*)(std::int64_t milliseconds);

    static void Vibrate(std::int64_t milliseconds);
    static void SetDevice(Device device);

    // Every call since the start or the last ClearCalls, oldest first.
    static const std::vector<Call>& Calls();
    static void ClearCalls();
};

}  // namespace Game::Model
