#pragma once

#include <cstdint>

namespace Platform {

// The phone's vibrator in a browser: navigator.vibrate, where the browser has it (Chrome and Firefox
// on Android; Safari has none, and there a vibration does nothing). The game installs Vibrate as
// its vibrator device (Game::Model::VibratorModel::SetDevice), which follows the vibration switch.
class WebVibrator {
  public:
    // Longest vibration asked of the browser, in milliseconds: a longer ask is a mistake, not a
    // wish to buzz the phone for minutes.
    static constexpr std::int64_t kLongestMilliseconds = 5000;

    // Vibrates for `milliseconds` (held to 0..kLongestMilliseconds), where the browser can.
    static void Vibrate(std::int64_t milliseconds);
};

}  // namespace Platform
