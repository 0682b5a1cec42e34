/*
 * Runs the SQLite-backed key/value store on real folders and checks what it leaves on disk. A
 * typical test opens a store in a temporary folder, sets values, saves, lets the store be
 * destroyed and opens it again, because a read from the same object would show just what is in
 * memory. A raw SQLite connection and plain byte reads look at the file without going through the
 * store. Where a second program is needed it runs as a child process, and Tell and Await on its
 * channel fix the order of steps between the two. Tests of a refused or fallback opening also
 * capture the log, to see that the trouble is reported a single time.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Store/DataFolder.h"
#include "engine/Store/SqliteKeyValueStore.h"
#include "tests/testing/ChildProcess.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::KeyValueStore;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SqliteKeyValueStore;
using Engine::StoreOpening;
using Engine::StoreOpenStatus;
namespace fs = std::filesystem;

// A status other than Opened marks the test as failed but does not stop it, and the pointer can
// then be null, as it is when the folder is in use. Callers that go on to use the store therefore
// assert on it first.
std::unique_ptr<KeyValueStore> OpenStore(const fs::path& folder) {
    StoreOpening opening = SqliteKeyValueStore::Open(folder);
    EXPECT_EQ(opening.Status, StoreOpenStatus::Opened) << opening.Message;
    return std::move(opening.Store);
}

// A file that cannot be opened reads as an empty string. The stream buffer iterators take the
// bytes as they are, where formatted input would skip whitespace.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The temporary stream is flushed and closed at the end of the
// statement, so the bytes are in place for whoever opens the file next.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The same size and seed give the same bytes on every run, so a failure with them can be repeated.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// The file as the sqlite3 tool sees it, without the store's code in between.
class RawDatabase {
  public:
    // Creates the file if it is missing, which is how tests plant a foreign database, but not the
    // folder around it. No busy timeout is set, so a locked database answers SQLITE_BUSY at once
    // instead of waiting.
    explicit RawDatabase(const fs::path& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    // Closing also gives up the locks of this connection. SQLite refuses to close while statements
    // are open, so Column has to finalize its own.
    ~RawDatabase() { sqlite3_close(_db); }
    // The object owns the handle: a copy would close it a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Gives back SQLite's result code without checking it, since one test expects a failure.
    // Statements run in order and the first one that fails ends the run.
    int Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr); }

    // The first column of every row, as text.
    std::vector<std::string> Column(const char* sql) {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        // If the SQL does not compile, the statement stays null: stepping it yields no row and
        // finalizing it does nothing, so the result is an empty list next to the reported failure.
        EXPECT_EQ(sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(_db);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to SQLite and lasts until the next step or finalize, so it is
            // copied right away. A NULL column becomes an empty string.
            const unsigned char* text = sqlite3_column_text(statement, 0);
            values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(statement);
        return values;
    }

  private:
    sqlite3* _db = nullptr;
};

class SqliteKeyValueStoreTest : public testing::Test {
  protected:
    // This folder does not exist when a test begins. Opening a store makes it, while a test that
    // puts something there beforehand calls DataFolder::Create first.
    fs::path Folder() const { return _temp / "data"; }
    fs::path StoreFile() const { return Folder() / SqliteKeyValueStore::FileName; }

    Testing::TempDir _temp;
};

TEST_F(SqliteKeyValueStoreTest, SavedChangesAreThereAfterReopeningAndUnsavedOnesAreNot) {
    // Three levels that do not exist yet, so opening has to create the whole path and not just the
    // last folder.
    const fs::path folder = _temp / "not" / "yet" / "there";
    {
        auto store = OpenStore(folder);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->Has("snapshot"));
        store->SetString("snapshot", "{\"Version\":0}");
        store->SetString("settings", "{\"_muteMusic\":false}");
        store->SetString("snapshot_backup", "old");
        ASSERT_TRUE(store->Save());
        // One new key and one overwritten key, both after the save: the store goes out of scope
        // here, and its closing must not write either of them.
        store->SetString("IsAppRatedShowed", "");
        store->SetString("settings", "unsaved");
    }
    {
        auto store = OpenStore(folder);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetString("snapshot"), "{\"Version\":0}");
        EXPECT_EQ(store->GetString("settings"), "{\"_muteMusic\":false}")
            << "an unsaved change is not on disk";
        EXPECT_FALSE(store->Has("IsAppRatedShowed"));
        store->DeleteKey("snapshot_backup");
        store->SetString("IsAppRatedShowed", "");
        ASSERT_TRUE(store->Save());
        // The counterpart of the saved delete above: this one is dropped with the store, so the
        // key must be back at the next opening.
        store->DeleteKey("snapshot");
    }
    auto store = OpenStore(folder);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->Has("snapshot_backup")) << "a saved delete stays deleted";
    EXPECT_TRUE(store->Has("IsAppRatedShowed"));
    // The fallback tells a stored empty value from a missing key: a missing one would give
    // "absent".
    EXPECT_EQ(store->GetString("IsAppRatedShowed", "absent"), "");
    EXPECT_TRUE(store->Has("snapshot")) << "an unsaved delete is not on disk";
}

TEST_F(SqliteKeyValueStoreTest, TheFileIsOneKvTableInWriteAheadLogModeThatTheSqliteToolCanRead) {
    {
        StoreOpening opening = SqliteKeyValueStore::Open(Folder());
        ASSERT_EQ(opening.Status, StoreOpenStatus::Opened) << opening.Message;
        // JournalMode and Path are called on the concrete class. The cast gives null if the
        // opening handed out another kind of store.
        auto* store = dynamic_cast<SqliteKeyValueStore*>(opening.Store.get());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->JournalMode(), "wal") << "read back from SQLite";
        EXPECT_EQ(store->Path(), StoreFile());
        store->SetString("snapshot", "progress");
        ASSERT_TRUE(store->Save());
    }
    // Both side files are looked for before the raw connection below opens the database, because a
    // connection in write-ahead log mode can create them itself.
    EXPECT_FALSE(fs::exists(StoreFile().string() + "-wal")) << "closing folds the log into the file";
    EXPECT_FALSE(fs::exists(StoreFile().string() + "-shm")) << "exclusive locking needs no shared memory";
    RawDatabase raw(StoreFile());
    EXPECT_EQ(raw.Column("SELECT name FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{"kv"});
    EXPECT_EQ(raw.Column("SELECT sql FROM sqlite_master WHERE name = 'kv'"),
              std::vector<std::string>{"CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)"});
    EXPECT_EQ(raw.Column("SELECT value FROM kv WHERE key = 'snapshot'"),
              std::vector<std::string>{"progress"});
    // SQLite records write-ahead log mode in the database file, so a new connection reports it
    // without having asked for it.
    EXPECT_EQ(raw.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqliteKeyValueStoreTest, AnyTextRoundTripsAsKeyOrValue) {
    struct Case {
        std::string Key;
        std::string Value;
    };
    // The text with a zero byte needs its length spelled out: 6 + 1 + 5 = 12 bytes, where the
    // plain constructor would stop after "before". The large value is 1,048,576 + 3 bytes, far
    // more than one database page holds, and its ending shows that it was not cut short.
    const std::vector<Case> cases = {
        {"quotes", "it's \"quoted\""},
        {"'; DROP TABLE kv; --", "?1 ?2 :name @x $y"},
        {"empty", ""},
        {"", "the empty key"},
        {"nul", std::string("before\0after", 12)},
        {"unicode ключ 鍵", "лампа ✨"},
        {"large", std::string(1 << 20, 'x') + "end"},
    };
    {
        auto store = OpenStore(Folder());
        ASSERT_NE(store, nullptr);
        for (const Case& c : cases) {
            store->SetString(c.Key, c.Value);
        }
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenStore(Folder());
        ASSERT_NE(store, nullptr);
        for (const Case& c : cases) {
            EXPECT_TRUE(store->Has(c.Key)) << c.Key;
            EXPECT_EQ(store->GetString(c.Key, "absent"), c.Value) << c.Key;
        }
    }
    EXPECT_EQ(RawDatabase(StoreFile()).Column("SELECT count(*) FROM kv"),
              std::vector<std::string>{std::to_string(cases.size())})
        << "the odd key did not run as SQL";
}

TEST_F(SqliteKeyValueStoreTest, ASecondGameOnTheSameFolderIsRefusedWhileTheFirstRuns) {
    const fs::path folder = Folder();
    // The exit codes tell which step failed in the child: 10 for opening, 11 for saving, 12 for
    // the channel. The test expects 0.
    Testing::ChildProcess first([&folder](Testing::ProcessChannel& channel) {
        StoreOpening opening = SqliteKeyValueStore::Open(folder);
        if (opening.Status != StoreOpenStatus::Opened) {
            return 10;
        }
        opening.Store->SetString("snapshot", "the first game's progress");
        if (!opening.Store->Save()) {
            return 11;
        }
        // Told after the save and with the store still open, so the parent compares a file at rest
        // while the folder is held. Returning from the lambda then closes the store.
        channel.Tell();
        return channel.Await() ? 0 : 12;
    });
    ASSERT_TRUE(first.Channel().Await()) << "the first game did not start";
    const std::string before = ReadFile(StoreFile());
    {
        LogCapture log;
        StoreOpening second = SqliteKeyValueStore::Open(folder);
        EXPECT_EQ(second.Status, StoreOpenStatus::InUse);
        EXPECT_EQ(second.Store, nullptr);
        EXPECT_NE(second.Message.find("The data folder " + folder.string() +
                                      " is in use by another running Lamplight"),
                  std::string::npos)
            << second.Message;
        EXPECT_NE(second.Message.find("process " + std::to_string(first.Pid())), std::string::npos)
            << second.Message;
        // The two counts belong together: there is one error in total, and that one names the
        // folder.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, folder.string()), 1);
    }
    // The raw connection does not wait, so the refusal comes back at once. It is a temporary and
    // is closed again before the bytes are compared on the next lines.
    EXPECT_EQ(RawDatabase(StoreFile()).Exec("INSERT INTO kv VALUES('intruder', '')"), SQLITE_BUSY)
        << "the database itself is held too, against programs that ignore the folder lock";
    EXPECT_EQ(ReadFile(StoreFile()), before) << "the refused game wrote nothing";
    // The child waits for this word before it quits, so waiting for its exit first would leave
    // both sides waiting for each other.
    first.Channel().Tell();
    EXPECT_EQ(first.Wait(), 0);

    auto store = OpenStore(folder);
    ASSERT_NE(store, nullptr) << "the folder is free once the first game has quit";
    EXPECT_EQ(store->GetString("snapshot"), "the first game's progress");
}

TEST_F(SqliteKeyValueStoreTest, AGameThatCrashedLeavesTheFolderFree) {
    const fs::path folder = Folder();
    Testing::ChildProcess crashing([&folder](Testing::ProcessChannel& channel) {
        StoreOpening opening = SqliteKeyValueStore::Open(folder);
        if (opening.Status != StoreOpenStatus::Opened) {
            return 10;
        }
        opening.Store->SetString("snapshot", "saved before the crash");
        if (!opening.Store->Save()) {
            return 11;
        }
        channel.Tell();
        // The parent kills the process while it waits here, so the store's destructor does not run
        // and the log is not folded into the file.
        channel.Await();
        return 0;
    });
    ASSERT_TRUE(crashing.Channel().Await());
    crashing.Kill(SIGKILL);
    // A death by signal is reported the way shells do it: 128 + 9 = 137 for SIGKILL.
    EXPECT_EQ(crashing.Wait(), 128 + SIGKILL);
    EXPECT_TRUE(fs::exists(StoreFile().string() + "-wal")) << "the crash left the log for the next start";

    auto store = OpenStore(folder);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("snapshot"), "saved before the crash");
}

TEST_F(SqliteKeyValueStoreTest, AStoreLockedByAnotherProgramIsWaitedForThenReported) {
    // An empty text means success. The folder has to be there already, since the raw connection in
    // the child creates the file alone.
    ASSERT_EQ(Engine::DataFolder::Create(Folder()), "");
    const fs::path file = StoreFile();
    // Another program (an sqlite3 shell, an old build without the folder lock) writing the file.
    auto holder = [&file](std::chrono::milliseconds holdFor) {
        // The duration is captured by value because the outer call has returned by the time the
        // child runs this. The path is captured by reference and outlives both children. A
        // duration of zero means to hold the lock until the parent says so.
        return [&file, holdFor](Testing::ProcessChannel& channel) {
            RawDatabase raw(file);
            // The table and the row are committed on their own before BEGIN EXCLUSIVE takes the
            // lock. The later COMMIT has nothing more to write and just lets the lock go.
            if (raw.Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                         "INSERT OR REPLACE INTO kv VALUES('snapshot', 'kept');"
                         "BEGIN EXCLUSIVE") != SQLITE_OK) {
                return 10;
            }
            channel.Tell();
            if (holdFor.count() > 0) {
                std::this_thread::sleep_for(holdFor);
            } else {
                channel.Await();
            }
            return raw.Exec("COMMIT") == SQLITE_OK ? 0 : 11;
        };
    };
    {
        Testing::ChildProcess other(holder(std::chrono::milliseconds(0)));
        ASSERT_TRUE(other.Channel().Await());
        LogCapture log;
        // The holder does not let go until told, so the outcome does not hang on timing. The 200
        // ms just keep the test short.
        StoreOpening opening = SqliteKeyValueStore::Open(Folder(), std::chrono::milliseconds(200));
        EXPECT_EQ(opening.Status, StoreOpenStatus::InUse);
        EXPECT_EQ(opening.Store, nullptr);
        EXPECT_NE(opening.Message.find(file.string() + " is locked by another program"), std::string::npos)
            << opening.Message;
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        other.Channel().Tell();
        EXPECT_EQ(other.Wait(), 0);
    }
    {
        Testing::ChildProcess other(holder(std::chrono::milliseconds(300)));
        ASSERT_TRUE(other.Channel().Await());
        // The lock goes after about 300 ms, and the limit of 20 seconds leaves a slow machine
        // plenty of room. Opening is expected to succeed as soon as the lock is free, not to use
        // up the limit.
        StoreOpening opening = SqliteKeyValueStore::Open(Folder(), std::chrono::seconds(20));
        EXPECT_EQ(opening.Status, StoreOpenStatus::Opened)
            << "a short hold is waited out: " << opening.Message;
        ASSERT_NE(opening.Store, nullptr);
        EXPECT_EQ(opening.Store->GetString("snapshot"), "kept");
        EXPECT_EQ(other.Wait(), 0);
    }
}

struct UnusableCase {
    const char* Name;
    std::function<void(const fs::path& file)> Make;  // puts something unusable where the store goes
    // A piece of the message that tells this kind of trouble from the others. The path of the file
    // is checked separately.
    const char* Says;
};

TEST_F(SqliteKeyValueStoreTest, AnUnusableFileIsLeftAsItIsAndTheGamePlaysOnInMemory) {
    const std::vector<UnusableCase> cases = {
        {"a folder in its place", [](const fs::path& file) { fs::create_directories(file); }, "Cannot use"},
        {"random bytes", [](const fs::path& file) { WriteFile(file, RandomBytes(size_t{64} * 1024, 7)); },
         "damaged"},
        {"damaged pages",
         [](const fs::path& file) {
             {
                 // Starts from a sound store with 64 values of 2000 bytes, 128,000 bytes in all.
                 // The inner scope closes it, so the log is folded in and the file read below
                 // holds everything.
                 auto store = OpenStore(file.parent_path());
                 for (int i = 0; i < 64; ++i) {
                     store->SetString("key" + std::to_string(i),
                                      std::string(2000, static_cast<char>('a' + i % 26)));
                 }
                 ASSERT_TRUE(store->Save());
             }
             std::string bytes = ReadFile(file);
             ASSERT_GT(bytes.size(), 8u * 4096);
             // Overwrites bytes 4096 to 20479, that is four blocks of 4096 after the first. The
             // SQLite header at the start stays intact, so the file still looks like a database
             // and the damage has to be found further in.
             bytes.replace(4096, size_t{4} * 4096, RandomBytes(size_t{4} * 4096, 11));
             WriteFile(file, bytes);
         },
         "damaged"},
        {"another program's database",
         [](const fs::path& file) {
             RawDatabase raw(file);
             ASSERT_EQ(
                 raw.Exec(
                     "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)"),
                 SQLITE_OK);
         },
         "not a Lamplight data store"},
        {"a kv table of another shape",
         [](const fs::path& file) {
             RawDatabase raw(file);
             // The table has the right name but neither types nor a primary key, so a check of the
             // name alone would accept it.
             ASSERT_EQ(raw.Exec("CREATE TABLE kv(key, value)"), SQLITE_OK);
         },
         "not a Lamplight data store"},
    };
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh folder for each case, so that nothing planted by one is found by the next.
        Testing::TempDir temp;
        const fs::path folder = temp / "data";
        const fs::path file = folder / SqliteKeyValueStore::FileName;
        ASSERT_EQ(Engine::DataFolder::Create(folder), "");
        c.Make(file);
        const bool isFile = fs::is_regular_file(file);
        const std::string before = isFile ? ReadFile(file) : std::string();

        // Capturing begins after the file has been prepared, so the counts below cover this
        // opening and what follows it.
        LogCapture log;
        StoreOpening opening = SqliteKeyValueStore::Open(folder);
        EXPECT_EQ(opening.Status, StoreOpenStatus::Unusable) << opening.Message;
        EXPECT_NE(opening.Message.find(file.string()), std::string::npos) << opening.Message;
        EXPECT_NE(opening.Message.find(c.Says), std::string::npos) << opening.Message;
        ASSERT_NE(opening.Store, nullptr);
        opening.Store->SetString("snapshot", "played on");
        // Saving reports success although the file is not written: the trouble was told once at
        // opening and must not come up again at each save.
        EXPECT_TRUE(opening.Store->Save());
        EXPECT_EQ(opening.Store->GetString("snapshot"), "played on");
        // The store is destroyed before the comparison, so a write made while closing would be
        // noticed too.
        opening.Store.reset();
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once";
        EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1);
        if (isFile) {
            EXPECT_EQ(ReadFile(file), before) << "left byte for byte as it was";
        } else {
            EXPECT_TRUE(fs::is_directory(file));
        }
    }
}

TEST_F(SqliteKeyValueStoreTest, NoKnownDataFolderLeavesTheGamePlayingInMemory) {
    LogCapture log;
    // An empty path stands for a folder that could not be determined. There is no file to name
    // then, so the message has to point to the command-line option instead.
    StoreOpening opening = SqliteKeyValueStore::Open({});
    EXPECT_EQ(opening.Status, StoreOpenStatus::Unusable);
    EXPECT_NE(opening.Message.find("--data-dir"), std::string::npos) << opening.Message;
    ASSERT_NE(opening.Store, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// A store that can only be read (a folder or file of another user) is read: the game plays on from
// the player's progress, saves nothing, and says so once.
TEST_F(SqliteKeyValueStoreTest, AReadOnlyFolderOrFileIsReadAndTheGamePlaysOnWithoutSaving) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes to read-only folders and files anyway";
    }
    // The order matters: the values 0, 1 and 2 index the expected progress further down.
    enum class Earlier { None, Closed, Killed };  // Killed: its last save is still in the log only
    struct Case {
        const char* Name;
        Earlier Store;
        bool FolderReadOnly;
        StoreOpenStatus Status;
        std::string Says;  // besides the path
    };
    const std::vector<Case> cases = {
        {"an empty read-only folder", Earlier::None, true, StoreOpenStatus::Unusable,
         "nothing will be saved"},
        {"a read-only folder with an earlier store", Earlier::Closed, true, StoreOpenStatus::ReadOnly,
         "can only be read"},
        {"a read-only folder with the store of a killed game", Earlier::Killed, true,
         StoreOpenStatus::ReadOnly, "can only be read"},
        {"a read-only store in a writable folder", Earlier::Closed, false, StoreOpenStatus::ReadOnly,
         "read-only"},
        {"a read-only store of a killed game in a writable folder", Earlier::Killed, false,
         StoreOpenStatus::ReadOnly, "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Testing::TempDir temp;
        const fs::path folder = temp / "data";
        const fs::path file = folder / SqliteKeyValueStore::FileName;
        ASSERT_EQ(Engine::DataFolder::Create(folder), "");
        if (c.Store != Earlier::None) {
            // Closed at the end of this block, which puts "earlier" into the main file. The child
            // below can then open the same folder.
            auto store = OpenStore(folder);
            store->SetString("snapshot", "earlier");
            ASSERT_TRUE(store->Save());
        }
        if (c.Store == Earlier::Killed) {
            Testing::ChildProcess game([&folder](Testing::ProcessChannel&) -> int {
                StoreOpening opening = SqliteKeyValueStore::Open(folder);
                // Replaces "earlier" with "last", but the exit below skips the destructors, so the
                // new value stays in the log. A reader that looked at the main file alone would
                // return "earlier" and fail the check.
                opening.Store->SetString("snapshot", "last");
                const bool saved = static_cast<bool>(opening.Store->Save());
                std::_Exit(saved ? 0 : 1);  // as if killed: the save is not folded into the file
            });
            ASSERT_EQ(game.Wait(), 0);
            ASSERT_TRUE(fs::exists(fs::path(file) += "-wal"));
        }
        std::vector<std::pair<fs::path, std::string>> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // Takes in the store file and side files such as the log, whose names begin with its
            // name. Other files in the folder are neither made read-only nor compared.
            if (entry.path().filename().string().starts_with(SqliteKeyValueStore::FileName)) {
                fs::permissions(entry.path(), fs::perms::owner_read);
                files.emplace_back(entry.path(), ReadFile(entry.path()));
            }
        }
        // The folder keeps its execute permission, without which the files in it could not be
        // reached even for reading. It is changed last, after the files have been listed and read.
        if (c.FolderReadOnly) {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }

        LogCapture log;
        StoreOpening opening = SqliteKeyValueStore::Open(folder);
        EXPECT_EQ(opening.Status, c.Status) << opening.Message;
        // Without an earlier store there is no file to name, so the message is expected to give
        // the folder.
        EXPECT_NE(opening.Message.find((c.Store != Earlier::None ? file : folder).string()),
                  std::string::npos)
            << opening.Message;
        EXPECT_NE(opening.Message.find(c.Says), std::string::npos) << opening.Message;
        ASSERT_NE(opening.Store, nullptr);
        // One entry for each value of Earlier. With no store there is no such key, and the lookup
        // gives an empty string.
        const char* const progress[] = {"", "earlier", "last"};
        EXPECT_EQ(opening.Store->GetString("snapshot"), progress[static_cast<int>(c.Store)]);
        opening.Store->SetString("snapshot", "played on");
        EXPECT_TRUE(opening.Store->Save());
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once";
        for (const auto& [path, bytes] : files) {
            EXPECT_EQ(ReadFile(path), bytes) << path;
        }
        // Deleting the entries of a folder needs write permission on it, so that is given back
        // before the temporary folder goes.
        fs::permissions(folder, fs::perms::owner_all);
    }
}

// The store writes through no symbolic link: a link planted in place of the file or its journal
// is refused and the file it points to is left as it was.
TEST_F(SqliteKeyValueStoreTest, ALinkInPlaceOfTheStoreIsNotFollowed) {
    // The store file itself, its write-ahead log and its rollback journal. In the last two cases
    // there is no store file yet, so the link beside it must be enough to stop the opening.
    for (const char* suffix : {"", "-wal", "-journal"}) {
        SCOPED_TRACE(suffix);
        Testing::TempDir temp;
        const fs::path folder = temp / "data";
        const fs::path target = temp / "elsewhere.txt";
        ASSERT_EQ(Engine::DataFolder::Create(folder), "");
        WriteFile(target, "the player's own file");
        fs::path link = folder / SqliteKeyValueStore::FileName;
        // Appends to the file name itself, where the slash operator would add another path
        // component.
        link += suffix;
        fs::create_symlink(target, link);

        LogCapture log;
        StoreOpening opening = SqliteKeyValueStore::Open(folder);
        EXPECT_EQ(opening.Status, StoreOpenStatus::Unusable) << opening.Message;
        EXPECT_NE(opening.Message.find(link.string() + " is a symbolic link"), std::string::npos)
            << opening.Message;
        ASSERT_NE(opening.Store, nullptr);
        opening.Store->SetString("snapshot", "played on");
        EXPECT_TRUE(opening.Store->Save());
        opening.Store.reset();
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once";
        EXPECT_EQ(ReadFile(target), "the player's own file");
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// A full disk, played by a file-size limit: the write fails the way it does when the disk is full.
TEST_F(SqliteKeyValueStoreTest, ASaveThatFindsNoRoomKeepsItsChangesForTheNextSave) {
    auto store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    store->SetString("settings", "{}");
    // Saved while there is still room, so the file and its table exist and what fails later is the
    // writing of new values.
    ASSERT_TRUE(store->Save());

    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // By default this signal ends the process when a write passes the limit. With it ignored, the
    // write returns an error that SQLite can report.
    auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = original;
    // A limit of 64 KiB against a snapshot of 256 KiB, so the save cannot fit. The hard limit
    // stays as it was, which lets the soft one be raised again without special rights.
    small.rlim_cur = rlim_t{64} * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string snapshot(size_t{256} * 1024, 's');
    LogCapture log;
    store->SetString("snapshot", snapshot);
    Engine::StoreResult first = store->Save();
    // Changes something else between the two failures, so the later save has to bring both the
    // value kept from the first failure and this one.
    store->SetString("snapshot_backup", "backup");
    Engine::StoreResult second = store->Save();
    // The limit and the signal handler apply to the whole process. They are put back before any
    // check, so a failing check cannot leave them in force for its own output or for later tests.
    setrlimit(RLIMIT_FSIZE, &original);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_NE(first.Error.find(StoreFile().string()), std::string::npos) << first.Error;
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once";
    EXPECT_EQ(store->GetString("snapshot"), snapshot) << "the game plays on with the values in memory";

    // Nothing is set again before this call, so what it writes are the changes kept from the two
    // failed saves.
    EXPECT_TRUE(store->Save()) << "there is room again";
    EXPECT_EQ(log.Count(LogLevel::Info, "works again"), 1);
    // The old store must go first. In a plain assignment the new one would be opened while the old
    // one still held the folder.
    store.reset();
    store = OpenStore(Folder());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("snapshot"), snapshot);
    EXPECT_EQ(store->GetString("snapshot_backup"), "backup");
    EXPECT_EQ(store->GetString("settings"), "{}");
}

}  // namespace
