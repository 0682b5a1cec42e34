// A replay file of timed swipes and taps (lamplight --replay).
#include "app/lamplight/Replay.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    std::string error;
    auto replay = Lamplight::Replay::Parse("fuzzed.replay", Fuzz::Text(data, size), error);
    Fuzz::Require(replay.has_value() || !error.empty(), "a refused replay says why");
    if (replay) {
        // Starting at 0 also refuses a negative first time. Equal times pass, while a NaN fails
        // because its comparison is false.
        double time = 0.0;
        for (const auto& action : replay->Actions()) {
            Fuzz::Require(action.Time >= time, "a replay's times never go backwards");
            time = action.Time;
        }
    }
    return 0;
}
