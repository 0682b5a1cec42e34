#pragma once

#include <cstdint>

namespace Testing {

// What a faulty file operation reports.
enum class FileFault : std::int32_t {
    None = 0,
    IoError = 1,   // the write, sync or truncate fails as a failing disk fails it
    DiskFull = 2,  // no room left on the device
    ReadOnly = 3,  // the file system has gone read-only under the game
};

// SQLite's file operations with failures on cue, for the store's behaviour when the disk fails it.
// While an object lives, it is SQLite's default file system: every database opened meanwhile goes
// through it to the real one. Writes, syncs and truncates are counted from 1 once armed; the one
// numbered `failAt` fails, and, when `forGood`, every one after it too. One at a time; main thread.
class FaultyFiles {
  public:
    FaultyFiles();
    ~FaultyFiles();
    FaultyFiles(const FaultyFiles&) = delete;
    FaultyFiles& operator=(const FaultyFiles&) = delete;

    // Starts counting afresh.
    void Arm(int failAt, bool forGood, FileFault fault = FileFault::IoError);
    // No more failures; the count stays readable.
    void Disarm();

    // Writes, syncs and truncates since Arm, failed ones included.
    int Operations() const;
    // How many of them failed.
    int Failures() const;
};

}  // namespace Testing
