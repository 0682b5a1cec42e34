#include <fmt/core.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Core/Log.h"
#include "engine/Store/SqliteKeyValueStore.h"
#include "game/Model/GameModel.h"
#include "game/Saves/CitySnapshot.h"
#include "game/Saves/GameSave.h"
#include "tests/testing/FaultyFiles.h"
#include "tests/testing/Harness.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SqliteKeyValueStore;
using Engine::StoreOpening;
using Engine::StoreOpenStatus;
using Testing::FaultyFiles;
using Testing::FileFault;
namespace fs = std::filesystem;

// The level the saved snapshot in the folder holds, as the next start would read it; 0 for none.
std::int32_t SavedLevel(const fs::path& folder) {
    StoreOpening opening = SqliteKeyValueStore::Open(folder);
    EXPECT_EQ(opening.Status, StoreOpenStatus::Opened) << opening.Message;
    if (opening.Store == nullptr) {
        return 0;
    }
    Engine::KeyValueStore* previous = Engine::KeyValueStore::SetCurrent(opening.Store.get());
    auto snapshot = Game::Saves::GameSave::Load();
    Engine::KeyValueStore::SetCurrent(previous);
    return snapshot != nullptr && snapshot->Game != nullptr ? snapshot->Game->GetCurrentRegion() : 0;
}

// The disk fills, or the data folder's file system turns read-only, while the player is on level 3:
// the level changes after it cannot be saved. The player is told once, plays on, and the next start
// finds level 3; once saving works again, the level the player is on is saved.
TEST(GameSaveFaultTest, AFullDiskOrAReadOnlyFolderKeepsTheLastSavedLevelAndSaysSoOnce) {
    for (FileFault fault : {FileFault::DiskFull, FileFault::ReadOnly, FileFault::IoError}) {
        SCOPED_TRACE(fmt::format("fault {}", static_cast<int>(fault)));
        Testing::TempDir temp;
        const fs::path folder = temp / "data";
        FaultyFiles files;
        LogCapture log;
        {
            StoreOpening opening = SqliteKeyValueStore::Open(folder);
            ASSERT_EQ(opening.Status, StoreOpenStatus::Opened) << opening.Message;
            Testing::Harness game(*opening.Store);
            ASSERT_TRUE(game.Load());
            game.GameModel()->NextLevel();
            game.GameModel()->NextLevel();
            ASSERT_EQ(game.GameModel()->GetCurrentRegion(), 3);
            ASSERT_EQ(log.Count(LogLevel::Error), 0);

            files.Arm(1, true, fault);
            game.GameModel()->NextLevel();
            game.Step(30);
            game.GameModel()->NextLevel();
            game.Step(30);
            EXPECT_EQ(game.GameModel()->GetCurrentRegion(), 5) << "the player plays on";
            EXPECT_NE(game.Map(), nullptr) << "the next level is there";
            EXPECT_GT(files.Failures(), 0);
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the player is told once";
            EXPECT_EQ(log.Count(LogLevel::Error, folder.string()), 1) << "naming where the data is";
            files.Disarm();
        }
        // The game has quit; the level changes it could not save went with it.
        EXPECT_EQ(SavedLevel(folder), 3) << "the last level that was saved";

        // Saving works again in the next run: the level the player moves to is saved.
        {
            StoreOpening opening = SqliteKeyValueStore::Open(folder);
            ASSERT_EQ(opening.Status, StoreOpenStatus::Opened) << opening.Message;
            Testing::Harness game(*opening.Store);
            ASSERT_TRUE(game.Load());
            EXPECT_EQ(game.GameModel()->GetCurrentRegion(), 3) << "the next start resumes there";
            files.Arm(1, false, fault);
            game.GameModel()->NextLevel();  // fails once
            files.Disarm();
            game.GameModel()->NextLevel();  // saves, with the level before
            EXPECT_EQ(log.Count(LogLevel::Info, "works again"), 1);
        }
        EXPECT_EQ(SavedLevel(folder), 5);
    }
}

}  // namespace
