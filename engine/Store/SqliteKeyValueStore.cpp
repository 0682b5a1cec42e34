/*
 * Keeps the player's data in one SQLite table, held by one game at a time. Open prepares the
 * folder, turns down symbolic links and takes the folder lock before SQLite touches the file;
 * Connect then checks the content, sets up journaling, takes the database's own lock and loads the
 * rows into the base class. After that, reads are served from memory, and Commit writes pending
 * changes in one transaction. A store that can be read but not written is loaded through a private
 * copy into a memory store. Each way out of Open returns a status, and a refusal or read-only
 * opening also logs its message.
 */
#include "engine/Store/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/Core/Log.h"
#include "engine/Store/DataFolder.h"
#include "engine/Store/MemoryKeyValueStore.h"

namespace Engine {

// Converts to true when something is wrong, the reverse of StoreResult, so that `if (Problem
// problem = ...)` reads as a failure branch. A default-made Problem means success.
struct SqliteKeyValueStore::Problem {
    StoreOpenStatus Status = StoreOpenStatus::None;
    std::string Message;

    explicit operator bool() const { return Status != StoreOpenStatus::None; }
};

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)";
constexpr const char* kSelectAll = "SELECT key, value FROM kv";
// `excluded` is the row that could not be inserted, so a key already present takes the new value.
// This needs a unique key column, which CheckContent relies on too.
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";

constexpr const char* kNothingSaved = "The game goes on, but nothing will be saved in this run.";

bool IsBusy(int code) {
    // The connection reports extended codes, which keep the primary code in their low byte:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamaged(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The modes that keep a rollback journal on disk. "memory" and "off" are left out because a crash
// in mid-write would leave nothing to roll back from.
bool IsCrashSafeRollbackJournal(std::string_view mode) {
    return mode == "delete" || mode == "truncate" || mode == "persist";
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) {
        return {};
    }
    // The length is asked for after the text, so it counts the bytes of the UTF-8 form, and zero
    // bytes inside a text are kept. The copy is needed because SQLite's pointer lasts only until
    // the statement moves on.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Runs a statement that returns no rows and makes it ready to run again.
int Step(sqlite3_stmt* statement) {
    // The result is taken before the reset. Clearing the bindings matters because BindText lends
    // SQLite the caller's memory, which the statement must not point to afterwards.
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC makes no copy, so the text must outlive the step that uses it. Commit meets
    // this by binding from the changes it was given. An empty std::string has a non-null data
    // pointer and so is bound as an empty text, not as NULL, which the value column forbids.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string DamagedMessage(const std::filesystem::path& path, std::string_view detail) {
    return fmt::format(
        "The player's data store {} is damaged ({}). It is left as it is. {} Move the file away to start "
        "with fresh data.",
        path.string(), detail, kNothingSaved);
}

// The store's files that must not be symbolic links: SQLite would write through them.
std::filesystem::path LinkAmongTheFiles(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::filesystem::path path = file;
        path += suffix;
        struct stat info {};
        // lstat looks at the link itself instead of its target. A file that does not exist fails
        // the call and is passed over.
        if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            return path;
        }
    }
    return {};
}

// Owns a file descriptor, so that each return from the copying code closes it. A negative one,
// from a failed open, is left alone.
class Descriptor {
  public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) {
            close(_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

  private:
    int _fd;
};

// Copies a file without following a link; a missing file is no error and makes no copy.
std::string CopyWithoutFollowing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // With O_NOFOLLOW the open fails if the last part of the path is a link, which also covers a
    // link put there after the check in Open.
    const Descriptor in(open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.Get() < 0) {
        return errno == ENOENT ? std::string() : fmt::format("{}: {}", from.string(), std::strerror(errno));
    }
    // O_EXCL refuses a target that exists already, so the copy cannot overwrite a file or go
    // through a link. Mode 0600 keeps it private to the player.
    const Descriptor out(open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.Get() < 0) {
        return fmt::format("{}: {}", to.string(), std::strerror(errno));
    }
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t size = read(in.Get(), buffer.data(), buffer.size());
        if (size == 0) {
            return {};
        }
        if (size < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fmt::format("{}: {}", from.string(), std::strerror(errno));
        }
        // write may take fewer bytes than it is offered: if 4,096 of 65,536 go out, the next round
        // offers the other 61,440. An interrupted write adds 0 and is tried again.
        for (ssize_t written = 0; written < size;) {
            const ssize_t step =
                write(out.Get(), buffer.data() + written, static_cast<size_t>(size - written));
            if (step < 0 && errno != EINTR) {
                return fmt::format("{}: {}", to.string(), std::strerror(errno));
            }
            written += step > 0 ? step : 0;
        }
    }
}

// A private folder for the copy of a store that can only be read, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "lamplight-store-XXXXXX").string();
        // mkdtemp fills in the X's in place, hence the writable string, and makes the folder
        // accessible to its owner only. On failure the path stays empty, which OpenReadOnly
        // checks.
        if (!error && mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    ~ScratchFolder() {
        if (!_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(_path, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

// A message about the copy, told about the file it was copied from.
std::string AboutTheOriginal(std::string message, const std::string& copy, const std::string& original) {
    // The search resumes after the text just put in, so an original path that happens to contain
    // the copy's path cannot make this loop forever.
    for (size_t at = message.find(copy); at != std::string::npos;
         at = message.find(copy, at + original.size())) {
        message.replace(at, copy.size(), original);
    }
    return message;
}

// Unusable comes with an empty memory store so that the game can be played without saving. InUse
// comes with no store, so the caller has none to run on.
StoreOpening Refuse(StoreOpenStatus status, std::string message) {
    Log::Error("{}", message);
    StoreOpening opening{status, nullptr, std::move(message)};
    if (status == StoreOpenStatus::Unusable) {
        opening.Store = std::make_unique<MemoryKeyValueStore>();
    }
    return opening;
}

}  // namespace

void SqliteKeyValueStore::ConnectionCloser::operator()(sqlite3* db) const {
    // sqlite3_close does not close a connection that still has unfinalized statements, so the
    // statements must be released first.
    sqlite3_close(db);
}

void SqliteKeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// The order of the steps matters: the folder must exist before the lock file can be made in it,
// and the lock is taken before SQLite opens the store, so a second game is turned away without
// touching the database.
StoreOpening SqliteKeyValueStore::Open(const std::filesystem::path& folder,
                                       std::chrono::milliseconds busyTimeout) {
    if (folder.empty()) {
        return Refuse(StoreOpenStatus::Unusable,
                      fmt::format("No folder for the player's data is known (no home folder); start the game "
                                  "with --data-dir or set LAMPLIGHT_DATA_DIR. {}",
                                  kNothingSaved));
    }
    if (std::string why = DataFolder::Create(folder); !why.empty()) {
        return Refuse(StoreOpenStatus::Unusable, fmt::format("Cannot use the data folder {}: {}. {}",
                                                             folder.string(), why, kNothingSaved));
    }
    if (std::filesystem::path link = LinkAmongTheFiles(folder / FileName); !link.empty()) {
        return Refuse(StoreOpenStatus::Unusable,
                      fmt::format("The player's data store {} is a symbolic link, which the game does not "
                                  "follow out of its data folder. It is left as it is. {}",
                                  link.string(), kNothingSaved));
    }
    std::filesystem::path lockFile = folder / LockFileName;
    FolderLock lock(lockFile);
    switch (lock.Status()) {
        case FolderLockStatus::Held:
            break;
        case FolderLockStatus::Busy:
            return Refuse(
                StoreOpenStatus::InUse,
                fmt::format("The data folder {} is in use by another running Lamplight{}. Close that "
                            "game first, or start this one with another --data-dir.",
                            folder.string(),
                            lock.Detail().empty() ? "" : fmt::format(" (process {})", lock.Detail())));
        case FolderLockStatus::Unsupported:
            Log::Warning(
                "The data folder {} cannot be locked ({}); the store's own lock still keeps a second "
                "game out",
                folder.string(), lock.Detail());
            break;
        case FolderLockStatus::None:
        case FolderLockStatus::Failed:
            // Without a lock file the folder is probably not writable, but a store already in it
            // may still be readable. Only when there is none is the folder given up as unusable.
            if (struct stat info{}; lstat((folder / FileName).c_str(), &info) == 0) {
                return OpenReadOnly(folder, busyTimeout,
                                    fmt::format("its folder's lock file {} cannot be opened: {}",
                                                lockFile.string(), lock.Detail()));
            }
            return Refuse(
                StoreOpenStatus::Unusable,
                fmt::format("Cannot use the data folder {}: its lock file {} cannot be opened ({}). {}",
                            folder.string(), lockFile.string(), lock.Detail(), kNothingSaved));
    }
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(folder / FileName, std::move(lock)));
    if (Problem problem = store->Connect(busyTimeout)) {
        store.reset();  // let go of the file and the folder before saying why
        // Connect reports ReadOnly when SQLite could open the file only for reading; the progress
        // in it is then loaded from a copy.
        if (problem.Status == StoreOpenStatus::ReadOnly) {
            return OpenReadOnly(folder, busyTimeout, problem.Message);
        }
        return Refuse(problem.Status, std::move(problem.Message));
    }
    Log::Debug("The player's data is in {} (journal mode {})", store->Path().string(), store->JournalMode());
    return {StoreOpenStatus::Opened, std::move(store), {}};
}

// SQLite cannot read a store's write-ahead log without writing beside the file, so the store is read
// from a private copy of the file and its log: the copy takes in the saves of a game that was
// killed before folding them into the file, and the original is never written.
StoreOpening SqliteKeyValueStore::OpenReadOnly(const std::filesystem::path& folder,
                                               std::chrono::milliseconds busyTimeout,
                                               const std::string& reason) {
    const std::filesystem::path file = folder / FileName;
    // Declared before the store, and so destroyed after it: the connection is closed before its
    // folder is removed.
    const ScratchFolder scratch;
    if (scratch.Path().empty()) {
        return Refuse(StoreOpenStatus::Unusable,
                      fmt::format("The player's data store {} can only be read ({}), and there is no "
                                  "temporary folder to read it from. {}",
                                  file.string(), reason, kNothingSaved));
    }
    const std::filesystem::path copy = scratch.Path() / FileName;
    // The log is optional. When it is missing, CopyWithoutFollowing makes no copy and reports no
    // error, and the file alone is read.
    for (const char* suffix : {"", "-wal"}) {
        std::filesystem::path from = file;
        std::filesystem::path to = copy;
        from += suffix;
        to += suffix;
        if (std::string why = CopyWithoutFollowing(from, to); !why.empty()) {
            return Refuse(StoreOpenStatus::Unusable,
                          fmt::format("The player's data store {} can only be read ({}), and reading it "
                                      "failed: {}. {}",
                                      file.string(), reason, why, kNothingSaved));
        }
    }
    // This lock is on a file in the scratch folder, not in the player's. Nobody else uses that
    // folder, so its status is not examined.
    std::unique_ptr<SqliteKeyValueStore> store(
        new SqliteKeyValueStore(copy, FolderLock(scratch.Path() / LockFileName)));
    if (Problem problem = store->Connect(busyTimeout)) {
        store.reset();
        // Whatever went wrong with the copy is reported as Unusable, and the temporary path in the
        // message is replaced by the path the player knows.
        return Refuse(StoreOpenStatus::Unusable,
                      AboutTheOriginal(problem.Message, copy.string(), file.string()));
    }
    std::string message = fmt::format(
        "The player's data store {} can only be read ({}). The game goes on from the progress in it, but "
        "nothing will be saved in this run.",
        file.string(), reason);
    Log::Error("{}", message);
    // The values are copied into the memory store here, so the SQLite store and the scratch folder
    // can both go when the function returns.
    return {StoreOpenStatus::ReadOnly, std::make_unique<MemoryKeyValueStore>(*store), std::move(message)};
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path, FolderLock lock)
    : _path(std::move(path)), _lock(std::move(lock)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

// The steps depend on their order. The content is checked before anything is written, the journal
// is settled before the first transaction, and the values are read last, when the lock is held and
// they can no longer change. The first problem ends the sequence.
SqliteKeyValueStore::Problem SqliteKeyValueStore::Connect(std::chrono::milliseconds busyTimeout) {
    sqlite3* db = nullptr;
    // No URI names: the path is only ever a file name.
    int code = sqlite3_open_v2(
        _path.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW, nullptr);
    _db.reset(db);  // a failed open still gives a handle, which carries the error
    if (code != SQLITE_OK) {
        return Failure(code);
    }
    if (sqlite3_db_readonly(db, "main") == 1) {  // SQLite falls back to reading a file it cannot write
        return {StoreOpenStatus::ReadOnly, "the file is read-only"};
    }
    // Set before the first statement, so a lock held by another program is waited for up to this
    // long before SQLite reports busy.
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    // Set before the first read, so that the locks taken from then on are kept until the store
    // closes, and so that the write-ahead log needs no shared-memory file.
    if (code = Run("PRAGMA locking_mode=EXCLUSIVE"); code != SQLITE_OK) {
        return Failure(code);
    }
    if (Problem problem = CheckContent()) {
        return problem;
    }
    if (Problem problem = UseCrashSafeJournal()) {
        return problem;
    }
    // FULL makes SQLite sync the log at each commit, so a save that reported success also survives
    // a power cut.
    if (code = Run("PRAGMA synchronous=FULL"); code != SQLITE_OK) {
        return Failure(code);
    }
    if (Problem problem = Hold()) {
        return problem;
    }
    return ReadValues();
}

// Only reads, so that a damaged file, or another program's database, is left exactly as it was.
SqliteKeyValueStore::Problem SqliteKeyValueStore::CheckContent() {
    std::string verdict;
    // quick_check answers with the single row "ok" or with rows describing damage, of which Run
    // keeps the first for the message. It skips the slower comparison of indexes with their
    // tables.
    if (int code = Run("PRAGMA quick_check", &verdict); code != SQLITE_OK) {
        return Failure(code);
    }
    if (verdict != "ok") {
        return {StoreOpenStatus::Unusable, DamagedMessage(_path, verdict)};
    }
    std::string tables;
    if (int code = Run("SELECT count(*) FROM sqlite_master", &tables); code != SQLITE_OK) {
        return Failure(code);
    }
    // Run returns values as text, hence the comparison with "0". No tables at all means the file
    // is new, and Hold creates the table later.
    if (tables == "0") {
        return {};  // a new store
    }
    for (const char* sql : {kSelectAll, kUpsert, kDelete}) {
        Statement statement;
        // Preparing compiles a statement against the tables without running it. A missing table or
        // column, or a key column without a unique constraint, gives SQLITE_ERROR; other codes
        // mean trouble with the file itself.
        if (int code = Prepare(sql, statement); code == SQLITE_ERROR) {
            return {StoreOpenStatus::Unusable,
                    fmt::format("The file {} is not a Lamplight data store ({}). It is left as it is. {}",
                                _path.string(), ErrorText(), kNothingSaved)};
        } else if (code != SQLITE_OK) {
            return Failure(code);
        }
    }
    return {};
}

SqliteKeyValueStore::Problem SqliteKeyValueStore::UseCrashSafeJournal() {
    if (int code = Run("PRAGMA journal_mode=WAL", &_journalMode); code != SQLITE_OK) {
        return Failure(code);
    }
    if (_journalMode == "wal") {
        return {};
    }
    // SQLite keeps the mode it had, without an error, where it cannot use a write-ahead log.
    if (!IsCrashSafeRollbackJournal(_journalMode)) {
        // For example, if SQLite stays in "memory" mode, this asks for "delete"; if the answer is
        // "delete", the store is used with the warning below, and if it is still "memory", the
        // store is refused.
        if (int code = Run("PRAGMA journal_mode=DELETE", &_journalMode); code != SQLITE_OK) {
            return Failure(code);
        }
        if (!IsCrashSafeRollbackJournal(_journalMode)) {
            return {
                StoreOpenStatus::Unusable,
                fmt::format("Cannot use the player's data store {}: SQLite keeps the journal mode \"{}\", "
                            "in which a crash could damage it. {}",
                            _path.string(), _journalMode, kNothingSaved)};
        }
    }
    Log::Warning(
        "The player's data store {} cannot use a write-ahead log; it uses the journal mode \"{}\", "
        "which is as safe but slower",
        _path.string(), _journalMode);
    return {};
}

// An exclusive transaction takes the database's write lock, and the exclusive locking mode keeps
// it until the store closes: from here on no other program can change the file under us.
SqliteKeyValueStore::Problem SqliteKeyValueStore::Hold() {
    for (const char* sql : {"BEGIN EXCLUSIVE", kCreateTable, "COMMIT"}) {
        if (int code = Run(sql); code != SQLITE_OK) {
            // Described before the rollback, which would replace SQLite's error text with its own.
            Problem problem = Failure(code);
            // Autocommit is off only inside a transaction. If BEGIN itself failed, or SQLite has
            // already rolled back, there is nothing to undo and ROLLBACK would be an error.
            if (sqlite3_get_autocommit(_db.get()) == 0) {
                Run("ROLLBACK");
            }
            return problem;
        }
    }
    return {};
}

// Prepares the statements that every later save reuses, then loads the table. The select is local
// and is finalized on return.
SqliteKeyValueStore::Problem SqliteKeyValueStore::ReadValues() {
    Statement select;
    // BEGIN IMMEDIATE asks for the write lock at the start of a save, so a conflict shows up
    // before any change is made.
    for (auto [sql, statement] : {std::pair{"BEGIN IMMEDIATE", &_begin}, std::pair{"COMMIT", &_commit},
                                  std::pair{"ROLLBACK", &_rollback}, std::pair{kUpsert, &_upsert},
                                  std::pair{kDelete, &_delete}, std::pair{kSelectAll, &select}}) {
        if (int code = Prepare(sql, *statement); code != SQLITE_OK) {
            return Failure(code);
        }
    }
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        // Restore fills the values without noting a change, so loaded rows are not written back by
        // the next save.
        Restore(ColumnText(select.get(), 0), ColumnText(select.get(), 1));
    }
    if (code != SQLITE_DONE) {
        return Failure(code);
    }
    return {};
}

// `code` carries the first failure through the whole sequence: once it is not SQLITE_OK, the loop
// ends, COMMIT is skipped and control reaches the rollback. The base class then keeps its changes.
StoreResult SqliteKeyValueStore::Commit(const Changes& changes) {
    int code = Step(_begin.get());
    for (auto it = changes.begin(); code == SQLITE_OK && it != changes.end(); ++it) {
        const auto& [key, value] = *it;
        // A change without a text is a deletion. Deleting a key the table does not have affects no
        // rows and is not an error.
        sqlite3_stmt* statement = value ? _upsert.get() : _delete.get();
        code = BindText(statement, 1, key);
        if (code == SQLITE_OK && value) {
            code = BindText(statement, 2, *value);
        }
        code = code == SQLITE_OK ? Step(statement) : code;
    }
    if (code == SQLITE_OK) {
        code = Step(_commit.get());
    }
    if (code == SQLITE_OK) {
        return StoreResult::Success();
    }
    // Taken first, because the rollback is itself a statement and would overwrite the error.
    std::string error = ErrorText();
    if (sqlite3_get_autocommit(_db.get()) == 0) {
        Step(_rollback.get());
    }
    return StoreResult::Failure(fmt::format(
        "Could not save the player's data to {}: {}. The changes are kept and go with the next save.",
        _path.string(), error));
}

// Turns a result code into a status and a message for the player. Call it before running another
// statement, since ErrorText reads the connection's latest error.
SqliteKeyValueStore::Problem SqliteKeyValueStore::Failure(int code) const {
    if (IsBusy(code)) {
        return {StoreOpenStatus::InUse,
                fmt::format("The player's data store {} is locked by another program. Close the program that "
                            "has it open (an sqlite3 shell, say) and start the game again.",
                            _path.string())};
    }
    if (IsDamaged(code)) {
        return {StoreOpenStatus::Unusable, DamagedMessage(_path, ErrorText())};
    }
    return {StoreOpenStatus::Unusable, fmt::format("Cannot use the player's data store {}: {}. {}",
                                                   _path.string(), ErrorText(), kNothingSaved)};
}

// Runs one statement to its end; SQLite compiles only the first in the text. If asked, it keeps
// the first column of the first row and then clears its own copy of the pointer, so later rows do
// not overwrite it.
int SqliteKeyValueStore::Run(const char* sql, std::string* firstValue) {
    Statement statement;
    int code = Prepare(sql, statement);
    while (code == SQLITE_OK) {
        int step = sqlite3_step(statement.get());
        if (step == SQLITE_ROW) {
            if (firstValue != nullptr) {
                *firstValue = ColumnText(statement.get(), 0);
                firstValue = nullptr;
            }
            continue;
        }
        return step == SQLITE_DONE ? SQLITE_OK : step;
    }
    // Reached only when preparing failed, as the loop is left through its own return.
    return code;
}

int SqliteKeyValueStore::Prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* prepared = nullptr;
    // -1 means the text runs to its terminating zero. The persistent flag tells SQLite that the
    // statement may be kept for long. On failure `prepared` stays null, so the caller's statement
    // ends up empty.
    int code = sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement.reset(prepared);
    return code;
}

std::string SqliteKeyValueStore::ErrorText() const {
    // Copied at once, because SQLite may reuse the message's memory on the next call. The system's
    // reason is added when there is one, as in "unable to open database file (Permission denied)".
    std::string text = sqlite3_errmsg(_db.get());
    if (int system = sqlite3_system_errno(_db.get()); system != 0) {
        text += fmt::format(" ({})", std::strerror(system));
    }
    return text;
}

}  // namespace Engine
