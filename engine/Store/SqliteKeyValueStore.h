#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Store/FolderLock.h"
#include "engine/Store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

enum class StoreOpenStatus : int32_t {
    None = 0,
    Opened = 1,    // the store on disk is open and held for this run
    InUse = 2,     // another running game (or another program) holds the data folder: the game stops
    Unusable = 3,  // the file cannot be used: the game plays on with a store in memory, nothing is saved
    ReadOnly = 4,  // the file can only be read: the game plays on from its values in memory, nothing is saved
};

struct StoreOpening {
    StoreOpenStatus Status = StoreOpenStatus::None;
    // The store to play with: the one on disk when Opened, one in memory when Unusable (empty) or
    // ReadOnly (with the values read from disk), null when InUse.
    std::unique_ptr<KeyValueStore> Store;
    // What is wrong and where, already logged as an error; empty when Opened.
    std::string Message;
};

// The player's data on disk: the file prefs.sqlite3 in the data folder, with the one table
// kv(key TEXT PRIMARY KEY, value TEXT NOT NULL), readable with the sqlite3 tool once the game has
// quit.
//
// The running game holds the folder (a lock file) and the database (SQLite's exclusive locking
// mode) for its whole run, so a second game on the same folder is refused at start-up. The journal
// is a write-ahead log with synchronous=FULL: each save is one transaction that is on disk when
// Save() returns, and a crash at any moment leaves the state before or after a save.
//
// A file that is damaged or is not one of ours is never written, moved or deleted: the game plays
// on without it and says so once. A store that can only be read (a folder or file of another user)
// is read, and the game plays on from it without saving, saying so once. The store follows no
// symbolic link: a link in place of the file or its journal is refused and left as it is. Changes not saved
// when the store closes are dropped; the game saves after every change it means to keep.
class SqliteKeyValueStore final : public KeyValueStore {
  public:
    static constexpr const char* FileName = "prefs.sqlite3";
    static constexpr const char* LockFileName = "lamplight.lock";
    // How long a store that some other program is reading or writing is waited for.
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{3000};

    // Opens (creating them if needed) the data folder and the store in it, and reads every value.
    // An empty folder (DataFolder::Locate found none) gives an unusable store.
    static StoreOpening Open(const std::filesystem::path& folder,
                             std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);

    ~SqliteKeyValueStore() override;

    const std::filesystem::path& Path() const { return _path; }
    // The journal mode SQLite reports it is using ("wal", or a rollback mode it fell back to).
    const std::string& JournalMode() const { return _journalMode; }

  protected:
    StoreResult Commit(const Changes& changes) override;

  private:
    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    struct Problem;

    SqliteKeyValueStore(std::filesystem::path path, FolderLock lock);

    // Reads the store in `folder`, which this game may not write, into a store in memory.
    static StoreOpening OpenReadOnly(const std::filesystem::path& folder,
                                     std::chrono::milliseconds busyTimeout, const std::string& reason);

    Problem Connect(std::chrono::milliseconds busyTimeout);
    Problem CheckContent();
    Problem UseCrashSafeJournal();
    Problem Hold();
    Problem ReadValues();
    // Sorts an SQLite failure while opening into "in use" or "unusable", with its message.
    Problem Failure(int code) const;
    // Runs one statement to its end; firstValue receives the first column of its first row.
    int Run(const char* sql, std::string* firstValue = nullptr);
    int Prepare(const char* sql, Statement& statement);
    // SQLite's last error, with the system's reason when there is one.
    std::string ErrorText() const;

    std::filesystem::path _path;
    FolderLock _lock;  // released after the connection closes
    std::unique_ptr<sqlite3, ConnectionCloser> _db;
    Statement _begin;
    Statement _commit;
    Statement _rollback;
    Statement _upsert;
    Statement _delete;
    std::string _journalMode;
};

}  // namespace Engine
