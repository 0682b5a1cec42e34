#include <fmt/core.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Store/SqliteKeyValueStore.h"
#include "game/Model/GameData.h"
#include "game/Model/GameModel.h"
#include "game/Saves/GameSave.h"
#include "tests/testing/ChildProcess.h"
#include "tests/testing/Harness.h"
#include "tests/testing/StoreIntegrity.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::SqliteKeyValueStore;
using Engine::StoreOpening;
using Engine::StoreOpenStatus;
namespace fs = std::filesystem;

constexpr int kKills = 1000;
// A save takes a fraction of a millisecond, a level change with its next map a little more; kills
// spread over the first few milliseconds after the game has loaded land in both.
constexpr int kLongestKillDelayMicroseconds = 4000;
// Every tenth game is killed without waiting for it to load: in start-up, which saves too.
constexpr int kKillInStartUpEvery = 10;
// Before every tenth game (others than those killed in start-up) the level record of the snapshot
// the kill left is damaged, as a faulty disk or a hand edit would; the backup beside it is good.
constexpr int kDamageEvery = 10;
constexpr int kDamageAt = 4;

// What the playing child has done, in memory it shares with the test.
struct SharedPlay {
    std::atomic<std::int32_t> Resumed{0};  // the level the last game started on
    std::atomic<std::int32_t> Saved{0};    // the level of the last save that returned
    std::atomic<bool> Saving{false};       // inside GameSave::Save
    std::atomic<pid_t> GamePid{0};
    std::atomic<bool> GameReady{false};
    std::atomic<int> GameStatus{0};
};

// The game on the real store in `folder`: loads as a player starts it (resuming the saved level),
// then moves on one level after another, each move a save, until it is killed. Every fourth move is
// the level flow's own; the others are its save alone, so that saves follow each other closely.
int PlayUntilKilled(const fs::path& folder, SharedPlay& play, Testing::ProcessChannel& channel) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() == 1) {
        return 13;
    }
    Engine::LogCapture quiet;
    StoreOpening opening = SqliteKeyValueStore::Open(folder);
    if (opening.Status != StoreOpenStatus::Opened) {
        return 10;
    }
    Testing::Harness game(*opening.Store);
    if (!game.Load() || game.GameModel() == nullptr) {
        return 11;
    }
    play.Resumed = game.GameModel()->GetCurrentRegion();
    play.Saved = play.Resumed.load();
    channel.Tell();
    auto model = game.GameModel();
    for (int move = 1;; ++move) {
        if (move % 4 == 0) {
            model->NextLevel();  // as the level-complete window's button does: save, then the next map
        } else {
            // The level change alone (it saves), so that most kills land inside a save.
            play.Saving = true;
            model->CurrentData()->IncRegion();
            play.Saving = false;
        }
        play.Saved = model->GetCurrentRegion();
    }
}

// Starts one game for each request of the test; forked once, while the test is still small.
int LaunchGames(const fs::path& folder, SharedPlay& play, Testing::ProcessChannel& test) {
    while (test.Await(std::chrono::minutes(5))) {
        play.GameReady = false;
        Testing::ChildProcess game([&folder, &play](Testing::ProcessChannel& channel) {
            return PlayUntilKilled(folder, play, channel);
        });
        play.GamePid = game.Pid();
        test.Tell();  // started
        play.GameReady = game.Channel().Await();
        test.Tell();  // loaded, or gone
        play.GameStatus = game.Wait();
        test.Tell();  // reaped
    }
    return 0;
}

// The integrity check on a copy of the store as the kill left it, so that the next game still
// finds the store exactly as the kill left it.
std::string IntegrityOfCopy(const fs::path& folder, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string file = SqliteKeyValueStore::FileName;
    for (const std::string& name : {file, file + "-wal"}) {
        if (fs::exists(folder / name)) {
            fs::copy_file(folder / name, scratch / name);
        }
    }
    return Testing::IntegrityOf(scratch / file);
}

using Json = nlohmann::ordered_json;

Json Parsed(const std::string& text) {
    Json json;
    std::string error;
    EXPECT_TRUE(Engine::JsonText::Parse(text, json, error)) << error;
    return json;
}

// The level a snapshot text resumes at.
std::int32_t LevelOf(const std::string& snapshot) {
    const Json record = Parsed(Parsed(snapshot)["_gameStr"].get<std::string>());
    return record["_datas"][0]["_region"].get<std::int32_t>();
}

// Values of a level record's region that the game cannot play from.
const std::vector<Json>& DamagedRegions() {
    static const std::vector<Json> regions = {0, -3, "7", 1e308, nullptr, 2.5, Json::array()};
    return regions;
}

struct Damage {
    std::string Text;     // the snapshot as damaged
    std::int32_t Backup;  // the level of the good backup beside it
};

// Damages the level record of the snapshot in the store the kill left, with the store held by the
// test while no game runs.
Damage DamageTheLevelRecord(const fs::path& folder, int which) {
    StoreOpening opening = SqliteKeyValueStore::Open(folder);
    EXPECT_EQ(opening.Status, StoreOpenStatus::Opened) << opening.Message;
    Engine::KeyValueStore& store = *opening.Store;
    EXPECT_TRUE(store.Has(Game::Saves::GameSave::KEY) && store.Has(Game::Saves::GameSave::KEY_BACKUP));
    Json snapshot = Parsed(store.GetString(Game::Saves::GameSave::KEY));
    Json record = Parsed(snapshot["_gameStr"].get<std::string>());
    for (Json& data : record["_datas"]) {
        data["_region"] = DamagedRegions()[static_cast<std::size_t>(which) % DamagedRegions().size()];
    }
    snapshot["_gameStr"] = Engine::JsonText::Dump(record);
    Damage damage{Engine::JsonText::Dump(snapshot),
                  LevelOf(store.GetString(Game::Saves::GameSave::KEY_BACKUP))};
    store.SetString(Game::Saves::GameSave::KEY, damage.Text);
    EXPECT_TRUE(store.Save().Ok);
    return damage;
}

// After the game resumed from the backup: the damaged text is kept aside, and the backup slot holds
// a snapshot the game can resume from, not the damaged one.
void ExpectTheDamageKeptAside(const fs::path& folder, const Damage& damage) {
    StoreOpening opening = SqliteKeyValueStore::Open(folder);
    ASSERT_EQ(opening.Status, StoreOpenStatus::Opened) << opening.Message;
    Engine::KeyValueStore& store = *opening.Store;
    bool keptAside = false;
    std::string key(Game::Saves::GameSave::KEY_DAMAGED);
    for (int n = 2; store.Has(key); ++n) {
        keptAside = keptAside || store.GetString(key) == damage.Text;
        key = fmt::format("{}_{}", Game::Saves::GameSave::KEY_DAMAGED, n);
    }
    EXPECT_TRUE(keptAside) << "the damaged snapshot is lost";
    const std::string backup = store.GetString(Game::Saves::GameSave::KEY_BACKUP);
    EXPECT_NE(backup, damage.Text);
    EXPECT_GE(LevelOf(backup), damage.Backup);
}

TEST(GameSaveKillTest, AGameKilledAtAnyMomentResumesAtTheLevelItWasSavingOrTheOneBefore) {
    Testing::TempDir temp;
    const fs::path folder = temp / "data";
    void* shared =
        mmap(nullptr, sizeof(SharedPlay), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* play = new (shared) SharedPlay();
    Testing::ChildProcess launcher(
        [&folder, play](Testing::ProcessChannel& channel) { return LaunchGames(folder, *play, channel); });

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delay(0, kLongestKillDelayMicroseconds);
    std::int32_t lastSaved = 0;  // the level saved when the game before was killed
    int inStartUp = 0;
    int inSave = 0;
    int resumedOnTheLevelInFlight = 0;
    int resumedFromTheBackup = 0;
    std::optional<Damage> damage;
    const auto begin = std::chrono::steady_clock::now();
    for (int round = 0; round <= kKills; ++round) {
        SCOPED_TRACE(fmt::format("start {}", round));
        launcher.Channel().Tell();
        ASSERT_TRUE(launcher.Channel().Await()) << "the launcher stopped";
        const bool killInStartUp = round < kKills && round % kKillInStartUpEvery == kKillInStartUpEvery - 1;
        if (killInStartUp) {
            kill(play->GamePid, SIGKILL);
            ++inStartUp;
        }
        ASSERT_TRUE(launcher.Channel().Await()) << "the launcher stopped";
        if (play->GameReady) {
            const std::int32_t resumed = play->Resumed;
            if (damage) {
                ASSERT_EQ(resumed, damage->Backup) << "the game did not go on from the good backup";
                ++resumedFromTheBackup;
            } else if (lastSaved == 0) {
                EXPECT_EQ(resumed, 1) << "a first run starts on level 1";
            } else {
                ASSERT_GE(resumed, lastSaved) << "a level whose save returned is lost";
                ASSERT_LE(resumed, lastSaved + 1) << "the game resumed past the level it was saving";
                resumedOnTheLevelInFlight += resumed == lastSaved + 1 ? 1 : 0;
            }
            if (round == kKills) {
                break;  // the last start only shows where the last kill left the player
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            kill(play->GamePid, SIGKILL);
            inSave += play->Saving ? 1 : 0;
        } else {
            ASSERT_TRUE(killInStartUp) << "the game did not load; status " << play->GameStatus;
        }
        ASSERT_TRUE(launcher.Channel().Await()) << "the launcher stopped";
        ASSERT_EQ(play->GameStatus, 128 + SIGKILL) << "the game stopped by itself";
        ASSERT_EQ(IntegrityOfCopy(folder, temp / "copy"), "ok");
        if (damage) {
            ExpectTheDamageKeptAside(folder, *damage);
            lastSaved = damage->Backup;  // the levels after the backup were in the damaged snapshot
            damage.reset();
        }
        lastSaved = std::max(lastSaved, play->Saved.load());
        if (round % kDamageEvery == kDamageAt && round + 1 < kKills) {
            damage = DamageTheLevelRecord(folder, round / kDamageEvery);
            ASSERT_FALSE(HasFailure());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf(
        "%d kills of the game survived in %.1f s (%d in start-up, %d inside a save); it reached level %d "
        "and resumed on the level it was saving %d times, from the backup beside a damaged level record "
        "%d times, on the one before otherwise\n",
        kKills, seconds, inStartUp, inSave, lastSaved, resumedOnTheLevelInFlight, resumedFromTheBackup);
    EXPECT_GT(lastSaved, kKills / 2) << "the games hardly moved on";
    launcher.Kill(SIGKILL);
    launcher.Wait();
    play->~SharedPlay();
    munmap(shared, sizeof(SharedPlay));
}

}  // namespace
