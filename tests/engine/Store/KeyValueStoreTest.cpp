/*
 * Exercises the behaviour of a key-value store through its in-memory variant. Changes apply to the
 * values at once and stay pending until Save succeeds; the save counter and the captured log show
 * what each Save did. A settable failure text makes saving fail on demand, and the last test
 * covers the process-wide current store.
 */
#include <gtest/gtest.h>

#include "engine/Core/Log.h"
#include "engine/Store/KeyValueStore.h"
#include "engine/Store/MemoryKeyValueStore.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::MemoryKeyValueStore;

TEST(KeyValueStoreTest, SetGetHasAndDeleteWorkOnTheValuesInMemory) {
    MemoryKeyValueStore store;
    EXPECT_FALSE(store.Has("settings"));
    EXPECT_EQ(store.GetString("settings"), "");
    EXPECT_EQ(store.GetString("settings", "fallback"), "fallback");

    store.SetString("settings", "{\"_muteMusic\":true}");
    store.SetString("IsAppRatedShowed", "");
    EXPECT_TRUE(store.Has("settings"));
    EXPECT_EQ(store.GetString("settings", "fallback"), "{\"_muteMusic\":true}");
    EXPECT_TRUE(store.Has("IsAppRatedShowed")) << "an empty text is a value; its presence is what counts";
    EXPECT_EQ(store.GetString("IsAppRatedShowed", "fallback"), "");

    store.SetString("settings", "{}");
    EXPECT_EQ(store.GetString("settings"), "{}");

    store.DeleteKey("settings");
    // Deleting a key that was never set must pass quietly and leave the other keys alone.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.Has("settings"));
    EXPECT_EQ(store.GetString("settings", "fallback"), "fallback");
    EXPECT_TRUE(store.Has("IsAppRatedShowed"));
}

TEST(KeyValueStoreTest, SaveWritesPendingChangesOnceAndOnlyWhenThereAreAny) {
    MemoryKeyValueStore store;
    // With nothing pending, Save still reports success, but the counter stays at 0 because no
    // write took place.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 0) << "nothing to write";

    store.SetString("snapshot", "a");
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.SaveCount(), 1);

    store.DeleteKey("snapshot");
    EXPECT_TRUE(store.HasUnsavedChanges()) << "a delete is a change too";
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 2);
}

// The steps depend on each other: two failed saves make one run with one error logged, a working
// save ends that run, and the next failure starts a new one, bringing the error count to 2.
TEST(KeyValueStoreTest, AFailedSaveKeepsTheChangesAndIsReportedOnceUntilSavingWorksAgain) {
    LogCapture log;
    MemoryKeyValueStore store;
    store.SetSaveFailure("disk is full");
    store.SetString("snapshot", "level 3");

    Engine::StoreResult first = store.Save();
    EXPECT_FALSE(first);
    EXPECT_NE(first.Error.find("disk is full"), std::string::npos) << first.Error;
    // Adds a second change while the first is still pending, so the later successful save has two
    // to carry.
    store.SetString("settings", "{}");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the player is told once, not on every save";
    EXPECT_EQ(log.Count(LogLevel::Error, "disk is full"), 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetString("snapshot"), "level 3") << "the game plays on with the values in memory";

    // An empty failure text lets saves work again.
    store.SetSaveFailure({});
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.SaveCount(), 1) << "both changes went in the one save that worked";
    EXPECT_EQ(log.Count(LogLevel::Info, "works again"), 1);

    store.SetSaveFailure("disk is full");
    store.SetString("snapshot", "level 4");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "a new run of failures is reported again";
}

TEST(KeyValueStoreTest, CurrentIsTheStoreLastSetAndSetCurrentGivesBackThePreviousOne) {
    MemoryKeyValueStore first;
    MemoryKeyValueStore second;
    // Both stores are locals, so the earlier pointer is kept and put back at the end; otherwise
    // the current store would be left pointing at a destroyed object for whatever test runs next.
    Engine::KeyValueStore* before = Engine::KeyValueStore::SetCurrent(&first);
    EXPECT_EQ(&Engine::KeyValueStore::Current(), &first);
    EXPECT_EQ(Engine::KeyValueStore::SetCurrent(&second), &first);
    EXPECT_EQ(&Engine::KeyValueStore::Current(), &second);
    Engine::KeyValueStore::SetCurrent(before);
}

}  // namespace
