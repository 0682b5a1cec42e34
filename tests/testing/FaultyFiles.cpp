/*
 * A SQLite VFS that registers itself as the default and forwards file work to the VFS that was the
 * default before. Open puts the real file's handle behind a small wrapper and gives SQLite the
 * method table kMethods, whose functions unwrap the handle and call the real methods. Write,
 * Truncate and Sync first ask Cue, which counts the operation and may answer with an error in
 * place of the real call. They all share g_state, which the FaultyFiles object fills, arms and
 * clears.
 */
#include "tests/testing/FaultyFiles.h"

#include <sqlite3.h>

#include <cassert>
#include <cstring>

namespace Testing {
namespace {

struct State {
    sqlite3_vfs* Real = nullptr;
    // SQLite keeps a pointer to this struct while it is registered, so it has to stay at one
    // address until the destructor unregisters it.
    sqlite3_vfs Vfs{};
    bool Armed = false;
    int FailAt = 0;
    bool ForGood = false;
    FileFault Fault = FileFault::None;
    int Operations = 0;
    int Failures = 0;
};

State g_state;

// Our file: the real one's methods are called on the real file, which lives right after it.
struct File {
    // Must stay the first member: SQLite holds a plain sqlite3_file pointer, and RealOf casts it
    // back to File.
    sqlite3_file Base;
    sqlite3_file* Real;
};

sqlite3_file* RealOf(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->Real;
}

// SQLITE_OK when the operation may go ahead, otherwise the failure it reports.
int Cue(int ioError) {
    if (!g_state.Armed) {
        return SQLITE_OK;
    }
    const int number = ++g_state.Operations;
    // With FailAt 3, operations 1 and 2 pass and 3 fails; 4 and later fail too if ForGood is set,
    // otherwise they pass.
    const bool fails = number == g_state.FailAt || (g_state.ForGood && number > g_state.FailAt);
    if (!fails) {
        return SQLITE_OK;
    }
    ++g_state.Failures;
    switch (g_state.Fault) {
        case FileFault::DiskFull:
            return SQLITE_FULL;
        case FileFault::ReadOnly:
            return SQLITE_READONLY;
        case FileFault::None:
        case FileFault::IoError:
            break;
    }
    // The caller's own code, such as SQLITE_IOERR_FSYNC from Sync. Arming with None still fails
    // the operation, in the same way as IoError.
    return ioError;
}

int Close(sqlite3_file* file) {
    sqlite3_file* real = RealOf(file);
    int code = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    file->pMethods = nullptr;
    return code;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xRead(real, buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // The fault is returned before the real file is touched, so a failed write leaves no part of
    // its data on disk.
    if (int fault = Cue(SQLITE_IOERR_WRITE); fault != SQLITE_OK) {
        return fault;
    }
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xWrite(real, buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (int fault = Cue(SQLITE_IOERR_TRUNCATE); fault != SQLITE_OK) {
        return fault;
    }
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xTruncate(real, size);
}

int Sync(sqlite3_file* file, int flags) {
    if (int fault = Cue(SQLITE_IOERR_FSYNC); fault != SQLITE_OK) {
        return fault;
    }
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xSync(real, flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xFileSize(real, size);
}

// Locks are passed on uncounted, so they never shift the number at which a write fails.
int Lock(sqlite3_file* file, int level) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xLock(real, level);
}

int Unlock(sqlite3_file* file, int level) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xUnlock(real, level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xCheckReservedLock(real, out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xFileControl(real, op, arg);
}

int SectorSize(sqlite3_file* file) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xSectorSize(real);
}

int DeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xDeviceCharacteristics(real);
}

// The shared-memory methods serve write-ahead logging and are not counted either.
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xShmMap(real, page, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = RealOf(file);
    real->pMethods->xShmBarrier(real);
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = RealOf(file);
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

// Memory-mapped reads and writes would go around the counted writes; SQLite falls back to plain
// reads when a file offers no mapping.
int Fetch(sqlite3_file* /*file*/, sqlite3_int64 /*offset*/, int /*amount*/, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}

// Fetch hands out no mapped page, so there is nothing to release.
int Unfetch(sqlite3_file* /*file*/, sqlite3_int64 /*offset*/, void* /*page*/) {
    return SQLITE_OK;
}

// The initialisers are positional and must follow the order of sqlite3_io_methods. Version 3 is
// the one that includes Fetch and Unfetch.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    // ours + 1 is the first byte past our struct; the szOsFile set in the constructor makes SQLite
    // allocate room there for the real handle.
    ours->Real = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->Real->pMethods = nullptr;
    int code = g_state.Real->xOpen(g_state.Real, name, ours->Real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so ours is set
    // exactly when the real file has methods to close it with.
    file->pMethods = ours->Real->pMethods != nullptr ? &kMethods : nullptr;
    return code;
}

// Deletions, such as that of a rollback journal at commit, are not counted and do not fail on cue.
int Delete(sqlite3_vfs* /*vfs*/, const char* name, int syncDir) {
    return g_state.Real->xDelete(g_state.Real, name, syncDir);
}

int Access(sqlite3_vfs* /*vfs*/, const char* name, int flags, int* out) {
    return g_state.Real->xAccess(g_state.Real, name, flags, out);
}

int FullPathname(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
    return g_state.Real->xFullPathname(g_state.Real, name, size, out);
}

int Randomness(sqlite3_vfs* /*vfs*/, int size, char* out) {
    return g_state.Real->xRandomness(g_state.Real, size, out);
}

int Sleep(sqlite3_vfs* /*vfs*/, int microseconds) {
    return g_state.Real->xSleep(g_state.Real, microseconds);
}

int CurrentTime(sqlite3_vfs* /*vfs*/, double* out) {
    return g_state.Real->xCurrentTime(g_state.Real, out);
}

int GetLastError(sqlite3_vfs* /*vfs*/, int size, char* out) {
    return g_state.Real->xGetLastError(g_state.Real, size, out);
}

int CurrentTimeInt64(sqlite3_vfs* /*vfs*/, sqlite3_int64* out) {
    return g_state.Real->xCurrentTimeInt64(g_state.Real, out);
}

}  // namespace

FaultyFiles::FaultyFiles() {
    assert(g_state.Real == nullptr && "one FaultyFiles at a time");
    g_state = State{};
    // Has to come before the registration below: afterwards the default would be this VFS itself,
    // and each forwarded call would come straight back here.
    g_state.Real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& vfs = g_state.Vfs;
    vfs.iVersion = 2;
    // Room for both handles in one allocation: a 16-byte File and a real handle of 120 bytes would
    // give 136.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + g_state.Real->szOsFile;
    vfs.mxPathname = g_state.Real->mxPathname;
    vfs.zName = "lamplight-faulty-files";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so databases opened without naming a VFS come through here.
    sqlite3_vfs_register(&vfs, 1);
}

// Close the databases opened meanwhile first: their connections still point to g_state.Vfs, which
// is emptied here.
FaultyFiles::~FaultyFiles() {
    sqlite3_vfs_unregister(&g_state.Vfs);
    g_state = State{};
}

// The next counted operation is number 1. With failAt 0 and forGood false no number matches, which
// gives a dry run that just counts the operations.
void FaultyFiles::Arm(int failAt, bool forGood, FileFault fault) {
    g_state.Armed = true;
    g_state.FailAt = failAt;
    g_state.ForGood = forGood;
    g_state.Fault = fault;
    g_state.Operations = 0;
    g_state.Failures = 0;
}

void FaultyFiles::Disarm() {
    // Cue returns before counting while disarmed, so later writes leave both totals as they are.
    g_state.Armed = false;
}

int FaultyFiles::Operations() const {
    return g_state.Operations;
}

int FaultyFiles::Failures() const {
    return g_state.Failures;
}

}  // namespace Testing
