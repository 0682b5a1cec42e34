#pragma once

#include <csignal>

namespace Sheetloom {

// Holds back Ctrl-C (SIGINT), SIGTERM and SIGHUP while an import runs, so that one arriving in the
// middle of a step never leaves a half-made staging folder or temporary file: the import asks at the
// points between its steps whether one came, cleans up and stops. When the holder goes, a signal that
// came is let through and ends the program as it would have.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that came and is held back, or 0.
    int Pending() const;

  private:
    sigset_t _previous{};
};

}  // namespace Sheetloom
