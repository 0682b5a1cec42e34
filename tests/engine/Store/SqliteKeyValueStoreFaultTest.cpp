#include <fmt/core.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Store/SqliteKeyValueStore.h"
#include "tests/testing/FaultyFiles.h"
#include "tests/testing/StoreIntegrity.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::KeyValueStore;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SqliteKeyValueStore;
using Engine::StoreOpening;
using Engine::StoreOpenStatus;
using Testing::FaultyFiles;
using Testing::FileFault;
namespace fs = std::filesystem;

// Snapshot-sized texts (a few pages each), so that one save is many writes.
std::string Text(const char* what) {
    std::string text;
    while (text.size() < 12'000) {
        text += what;
    }
    return text;
}

const std::string kOld = Text("the old level 6 ");
const std::string kNew = Text("the new level 7 ");

// What is on disk once the game has gone: both keys of one save, never a mix.
enum class Found { Old, New, Mixed };

Found Reopen(const fs::path& folder, std::string& integrity) {
    Found found = Found::Mixed;
    {
        StoreOpening opening = SqliteKeyValueStore::Open(folder);
        if (opening.Status == StoreOpenStatus::Opened) {
            const KeyValueStore& store = *opening.Store;
            const std::string snapshot = store.GetString("snapshot");
            const std::string backup = store.GetString("snapshot_backup");
            if (snapshot == kOld && !store.Has("snapshot_backup")) {
                found = Found::Old;
            } else if (snapshot == kNew && backup == kOld) {
                found = Found::New;
            }
        }
    }
    integrity = Testing::IntegrityOf(folder / SqliteKeyValueStore::FileName);
    return found;
}

struct Outcome {
    bool Saved = false;
    int Operations = 0;
    int Failures = 0;
    Found OnDisk = Found::Mixed;
};

// One run of the game: the old save on disk, then a save of the new one with the Nth file
// operation failing (and, `forGood`, every one after it, also while the store closes).
Outcome SaveWithFault(const fs::path& folder, int failAt, bool forGood, FileFault fault,
                      std::string& integrity) {
    fs::remove_all(folder);
    FaultyFiles files;
    Outcome outcome;
    {
        StoreOpening opening = SqliteKeyValueStore::Open(folder);
        EXPECT_EQ(opening.Status, StoreOpenStatus::Opened) << opening.Message;
        KeyValueStore& store = *opening.Store;
        store.SetString("snapshot", kOld);
        EXPECT_TRUE(store.Save());

        files.Arm(failAt, forGood, fault);
        store.SetString("snapshot_backup", kOld);
        store.SetString("snapshot", kNew);
        outcome.Saved = static_cast<bool>(store.Save());
        if (!outcome.Saved && !forGood) {
            // The fault has passed: the next save writes the changes that were kept.
            EXPECT_TRUE(store.Save()) << "the save after a passing fault at " << failAt;
        }
        outcome.Operations = files.Operations();
        outcome.Failures = files.Failures();
    }
    files.Disarm();
    outcome.OnDisk = Reopen(folder, integrity);
    return outcome;
}

const char* Name(FileFault fault) {
    switch (fault) {
        case FileFault::DiskFull:
            return "disk full";
        case FileFault::ReadOnly:
            return "read-only";
        default:
            return "I/O error";
    }
}

// Every write, sync and truncate of a save, failed in turn: each time the save reports an error
// and the old save loads whole, or the new one is there whole (the old one then in the backup
// slot); after a fault that passes, the next save brings the new one. The file is sound every time.
TEST(SqliteKeyValueStoreFaultTest, AFileOperationFailingAtAnyPointLeavesTheOldOrTheNewSaveWhole) {
    Testing::TempDir temp;
    const fs::path folder = temp / "data";
    LogCapture log;
    for (bool forGood : {false, true}) {
        for (FileFault fault : {FileFault::IoError, FileFault::DiskFull, FileFault::ReadOnly}) {
            int failAt = 1;
            int failedSaves = 0;
            std::vector<int> landedAnyway;  // failures at which a save that reported an error landed
            for (;; ++failAt) {
                SCOPED_TRACE(
                    fmt::format("{} at operation {}{}", Name(fault), failAt, forGood ? " for good" : ""));
                std::string integrity;
                const Outcome outcome = SaveWithFault(folder, failAt, forGood, fault, integrity);
                ASSERT_EQ(integrity, "ok");
                ASSERT_NE(outcome.OnDisk, Found::Mixed) << "a save is torn";
                if (outcome.Failures == 0) {
                    EXPECT_TRUE(outcome.Saved);
                    EXPECT_EQ(outcome.OnDisk, Found::New);
                    break;  // the save went through untouched: every operation of it has failed once
                }
                if (outcome.Saved || !forGood) {
                    EXPECT_EQ(outcome.OnDisk, Found::New) << "a save that reported success is lost";
                } else {
                    ++failedSaves;
                    // Only the sync of the commit itself can fail after the save is in the log: then
                    // it may be on disk after all, with the old save in the backup slot.
                    if (outcome.OnDisk == Found::New) {
                        landedAnyway.push_back(failAt);
                    }
                }
                ASSERT_LT(failAt, 1000) << "a save of two keys does not take a thousand file operations";
            }
            EXPECT_GT(failAt, 3) << "a save is several writes and syncs";
            if (forGood) {
                EXPECT_GT(failedSaves, 0);
                EXPECT_LE(landedAnyway.size(), 1u) << "only the last sync comes after the save is written";
                if (!landedAnyway.empty()) {
                    EXPECT_EQ(landedAnyway.front(), failAt - 1)
                        << "the save landed despite an earlier failure";
                }
            }
            std::printf("%s%s: a save is %d file operations; each failed in turn\n", Name(fault),
                        forGood ? " for good" : " once", failAt - 1);
        }
    }
    EXPECT_GT(log.Count(LogLevel::Error, "Could not save"), 0);
}

}  // namespace
