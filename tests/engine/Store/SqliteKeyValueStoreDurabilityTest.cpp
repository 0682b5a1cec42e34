#include <fmt/core.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "engine/Store/SqliteKeyValueStore.h"
#include "tests/testing/ChildProcess.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::SqliteKeyValueStore;
using Engine::StoreOpening;
using Engine::StoreOpenStatus;

constexpr int kKills = 1000;
constexpr size_t kValueSize = size_t{20} * 1024;
// A save of this size takes about a millisecond on a desktop disk; kills spread over the first
// few milliseconds after the child is ready mostly land inside one.
constexpr int kLongestKillDelayMicroseconds = 3000;

// A snapshot-sized text that only this counter produces, so a value read back can be checked
// whole: its counter is at the front, and everything after must be what that counter makes.
std::string ValueFor(int64_t counter) {
    std::string value = fmt::format("counter={};", counter);
    std::mt19937_64 random(static_cast<uint64_t>(counter));
    while (value.size() < kValueSize) {
        uint64_t bits = random();
        for (int i = 0; i < 8; ++i, bits >>= 8) {
            value += static_cast<char>('a' + (bits & 0xff) % 26);
        }
    }
    return value;
}

// The counter a whole value was made from, or -1 when the value is torn or foreign.
int64_t CounterOf(const std::string& value) {
    int64_t counter = -1;
    if (std::sscanf(value.c_str(), "counter=%" SCNd64 ";", &counter) != 1 || counter < 0) {
        return -1;
    }
    return value == ValueFor(counter) ? counter : -1;
}

enum class Phase : int { Preparing = 0, Saving = 1, Reopening = 2 };

// What the saving child has done, in memory it shares with the test.
struct SharedProgress {
    std::atomic<int64_t> Started{0};  // the counter of the save under way
    std::atomic<int64_t> Saved{0};    // the counter of the last save that returned success
    std::atomic<int> Phase{0};
    std::atomic<pid_t> SaverPid{0};
    std::atomic<bool> SaverReady{false};
    std::atomic<int> SaverStatus{0};
};

// Saves one changing snapshot after another, as fast as it can, until it is killed. Every save
// changes three keys together (the snapshot, its counter, a key set on odd counters and deleted
// on even ones), so a torn transaction shows as keys that disagree. Every eighth save it closes
// and reopens the store, so that kills also land while the log is folded into the file.
int SaveUntilKilled(const std::filesystem::path& folder, SharedProgress& progress,
                    Testing::ProcessChannel& channel) {
    // Never outlive the launcher, even when a failed test leaves this child running.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() == 1) {
        return 13;
    }
    StoreOpening opening = SqliteKeyValueStore::Open(folder);
    if (opening.Status != StoreOpenStatus::Opened) {
        return 10;
    }
    int64_t counter = progress.Saved.load();
    channel.Tell();
    for (;;) {
        ++counter;
        std::string value = ValueFor(counter);
        opening.Store->SetString("snapshot", std::move(value));
        opening.Store->SetString("counter", std::to_string(counter));
        if (counter % 2 != 0) {
            opening.Store->SetString("odd", "");
        } else {
            opening.Store->DeleteKey("odd");
        }
        progress.Started = counter;
        progress.Phase = static_cast<int>(Phase::Saving);
        if (!opening.Store->Save()) {
            return 11;
        }
        progress.Saved = counter;
        if (counter % 8 == 0) {
            progress.Phase = static_cast<int>(Phase::Reopening);
            opening.Store.reset();
            opening = SqliteKeyValueStore::Open(folder);
            if (opening.Status != StoreOpenStatus::Opened) {
                return 12;
            }
        }
        progress.Phase = static_cast<int>(Phase::Preparing);
    }
}

// Starts one saving child for each request of the test and tells the test when it is ready and
// when it has been reaped. The test's own memory grows with every check it makes (more so under
// the address sanitizer, which keeps freed memory aside), and forking it a thousand times would
// cost more than the saves; this launcher is forked once, while the test is still small.
int LaunchSavers(const std::filesystem::path& folder, SharedProgress& progress,
                 Testing::ProcessChannel& test) {
    while (test.Await(std::chrono::minutes(5))) {
        Testing::ChildProcess saver([&folder, &progress](Testing::ProcessChannel& channel) {
            return SaveUntilKilled(folder, progress, channel);
        });
        progress.SaverPid = saver.Pid();
        progress.SaverReady = saver.Channel().Await();
        test.Tell();
        progress.SaverStatus = saver.Wait();  // the test kills it
        test.Tell();
    }
    return 0;
}

TEST(SqliteKeyValueStoreDurabilityTest, AKillAtAnyMomentLeavesTheOldOrTheNewSaveWhole) {
    Testing::TempDir temp;
    const std::filesystem::path folder = temp / "data";
    void* shared =
        mmap(nullptr, sizeof(SharedProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) SharedProgress();
    Testing::ChildProcess launcher([&folder, progress](Testing::ProcessChannel& channel) {
        return LaunchSavers(folder, *progress, channel);
    });

    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delay(0, kLongestKillDelayMicroseconds);
    int killedWhileSaving = 0;
    int killedWhileReopening = 0;
    int advanced = 0;
    int64_t lastSeen = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(fmt::format("kill {}", round));
        launcher.Channel().Tell();
        ASSERT_TRUE(launcher.Channel().Await()) << "the launcher stopped";
        if (progress->SaverReady) {
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        }
        const auto phase = static_cast<Phase>(progress->Phase.load());
        kill(progress->SaverPid, SIGKILL);
        ASSERT_TRUE(launcher.Channel().Await()) << "the launcher stopped";
        ASSERT_TRUE(progress->SaverReady)
            << "the saving child did not start; status " << progress->SaverStatus;
        ASSERT_EQ(progress->SaverStatus, 128 + SIGKILL) << "the saving child stopped by itself";
        killedWhileSaving += phase == Phase::Saving ? 1 : 0;
        killedWhileReopening += phase == Phase::Reopening ? 1 : 0;

        StoreOpening opening = SqliteKeyValueStore::Open(folder);
        ASSERT_EQ(opening.Status, StoreOpenStatus::Opened) << opening.Message;
        const Engine::KeyValueStore& store = *opening.Store;
        int64_t counter = 0;
        if (store.Has("snapshot")) {
            counter = CounterOf(store.GetString("snapshot"));
            ASSERT_GE(counter, 0) << "the snapshot is torn";
        }
        ASSERT_EQ(store.GetString("counter", "0"), std::to_string(counter)) << "keys of one save disagree";
        ASSERT_EQ(store.Has("odd"), counter % 2 != 0) << "keys of one save disagree";
        ASSERT_GE(counter, progress->Saved.load()) << "a save that reported success is lost";
        ASSERT_LE(counter, progress->Started.load()) << "a save that never started is there";
        ASSERT_GE(counter, lastSeen) << "the store went back to an older save";
        advanced += counter > lastSeen ? 1 : 0;
        lastSeen = counter;
        progress->Saved = counter;  // the next child goes on from what is on disk
        progress->Started = counter;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf(
        "%d kills survived in %.1f s: %d inside Save(), %d while closing and reopening; the stored snapshot "
        "moved on after %d of them and reached save %" PRId64 "\n",
        kKills, seconds, killedWhileSaving, killedWhileReopening, advanced, lastSeen);
    EXPECT_GT(advanced, 0) << "the children never got a save through";
    launcher.Kill(SIGKILL);
    launcher.Wait();
    progress->~SharedProgress();
    munmap(shared, sizeof(SharedProgress));
}

}  // namespace
