/*
 * Replaces and sets aside files in a directory tree through descriptors rather than full paths,
 * under an flock taken when the folder is opened. Replace and KeepAside first ask OpenFolderOf for
 * the file's own folder, then name files relative to that descriptor. In Replace the order
 * matters: the temporary is synced before the rename, because otherwise a power cut could leave
 * the final name on data that never reached the disk.
 */
#include "sheetloom/AssetsFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "engine/Core/Log.h"

namespace Sheetloom {
namespace {

// A descriptor closed when it goes out of scope.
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
    int Release() { return std::exchange(_fd, -1); }
    void Reset(int fd) {
        if (_fd >= 0) {
            close(_fd);
        }
        _fd = fd;
    }
    // Closes it now, telling whether the close succeeded (a delayed write error shows here).
    bool Close() {
        // Cleared before closing, so that the destructor does not close the same number again,
        // which may belong to another file by then.
        const int fd = _fd;
        _fd = -1;
        return close(fd) == 0;
    }

  private:
    int _fd;
};

std::string LastError() {
    return std::strerror(errno);
}

// The temporaries of `name` that an import killed before its rename left behind: ".<name>.<id>.new".
bool IsTemporaryOf(std::string_view entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    return entry.size() > prefix.size() && entry.starts_with(prefix) && entry.ends_with(".new");
}

// Held by this import, nobody else writes in the folder: whatever temporaries are there are stale.
void RemoveStaleTemporaries(int folder, const std::string& name) {
    // closedir also closes the descriptor it reads from, so it is given a duplicate and the
    // caller's stays open.
    const int listing = dup(folder);
    DIR* entries = listing >= 0 ? fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0) {
            close(listing);
        }
        return;
    }
    // Names are copied out first and unlinked after the walk, so that this function does not
    // change the folder while readdir is reading it.
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(entries)) {
        if (IsTemporaryOf(entry->d_name, name)) {
            stale.emplace_back(entry->d_name);
        }
    }
    closedir(entries);
    for (const std::string& file : stale) {
        unlinkat(folder, file.c_str(), 0);
    }
}

std::string UniqueSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    return fmt::format("{:016x}", generator());
}

bool WriteAll(int fd, std::string_view text) {
    // write may take less than it was given: of 10 bytes it may take 4, and the next round offers
    // the other 6. Empty text succeeds without a call.
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::unique_ptr<AssetsFolder> AssetsFolder::Open(const std::filesystem::path& folder, std::string& error) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot open the assets folder \"{}\": {}", folder.string(), LastError());
        return nullptr;
    }
    // Tried without waiting first, so that the message can be logged before the wait. The lock
    // belongs to the open file description, so closing a duplicate of _fd, as the callers of
    // OpenFolderOf do, does not drop it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            Engine::Log::Info("Another import is writing into \"{}\"; waiting for it to finish",
                              folder.string());
            while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        } else {
            // Without locks (some network file systems) writes still replace whole files.
            Engine::Log::Warning(
                "The assets folder \"{}\" cannot be locked ({}); do not run two imports on it",
                folder.string(), LastError());
        }
    }
    return std::unique_ptr<AssetsFolder>(new AssetsFolder(folder, fd));
}

AssetsFolder::~AssetsFolder() {
    close(_fd);
}

bool AssetsFolder::Replace(const std::string& relative, std::string_view text, std::string& error) const {
    const std::string name = std::filesystem::path(relative).filename().string();
    Descriptor folder(OpenFolderOf(relative, error));
    if (folder.Get() < 0) {
        return false;
    }
    RemoveStaleTemporaries(folder.Get(), name);

    // A file that is there keeps its permissions.
    mode_t mode = 0666;
    // Zeroed, so that when nothing is at the name S_ISREG fails below and the new file keeps 0666
    // less the umask, 0644 with a umask of 022. A symbolic link at the name is no regular file and
    // ends the same way.
    struct stat existing {};
    if (fstatat(folder.Get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    }
    std::string temporary;
    int fd = -1;
    // O_EXCL fails on anything already at the name, a planted link included; another name is drawn.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = "." + name + "." + UniqueSuffix() + ".new";
        fd = openat(folder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = fmt::format("cannot write a temporary file next to {}: {}", relative, LastError());
        return false;
    }
    Descriptor file(fd);
    if (S_ISREG(existing.st_mode)) {
        // Past the umask, which the creation applied.
        fchmod(file.Get(), mode);
    }
    const bool written = WriteAll(file.Get(), text) && fsync(file.Get()) == 0;
    // Saved before Close, which may overwrite errno; the message below uses this text when the
    // write or the sync failed, and the close's own error otherwise.
    const std::string writeError = LastError();
    if (!file.Close() || !written) {
        error = fmt::format("cannot write {}: {}", relative, written ? LastError() : writeError);
        unlinkat(folder.Get(), temporary.c_str(), 0);
        return false;
    }
    // Both names lie in one folder, where a rename puts the new file in place in one step, so a
    // reader finds the old file or the new one.
    if (renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        error = fmt::format("cannot replace {}: {}", relative, LastError());
        unlinkat(folder.Get(), temporary.c_str(), 0);
        return false;
    }
    // The rename itself is only durable once the folder is synced.
    if (fsync(folder.Get()) != 0) {
        error = fmt::format("{} was replaced but its folder cannot be synced: {}", relative, LastError());
        return false;
    }
    return true;
}

std::string AssetsFolder::KeepAside(const std::string& relative, std::string& error) const {
    const std::string name = std::filesystem::path(relative).filename().string();
    Descriptor folder(OpenFolderOf(relative, error));
    if (folder.Get() < 0) {
        return {};
    }
    // The first free name of ".damaged", ".damaged-2", ...: an earlier kept copy stays too.
    struct stat taken {};
    std::string aside = name + ".damaged";
    // renameat would replace a file already at the new name, so this search is what keeps the
    // earlier copies. With x.damaged and x.damaged-2 present it stops at x.damaged-3; a dangling
    // link counts as taken, since links are not followed.
    for (int n = 2; fstatat(folder.Get(), aside.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0; ++n) {
        aside = fmt::format("{}.damaged-{}", name, n);
    }
    if (renameat(folder.Get(), name.c_str(), folder.Get(), aside.c_str()) != 0 || fsync(folder.Get()) != 0) {
        error = fmt::format("cannot keep {} aside: {}", relative, LastError());
        return {};
    }
    return (std::filesystem::path(relative).parent_path() / aside).string();
}

// For "a/b/c.json" this opens a, then b inside it, and returns b; for "c.json" it returns a
// duplicate of _fd. The caller owns the result and must close it.
int AssetsFolder::OpenFolderOf(const std::string& relative, std::string& error) const {
    const std::filesystem::path path(relative);
    const std::string name = path.filename().string();
    if (path.is_absolute() || name.empty() || name == "." || name == "..") {
        error = fmt::format("\"{}\" is not a file inside the assets folder", relative);
        return -1;
    }
    // Down to the file's folder one name at a time, refusing links and "..".
    Descriptor folder(dup(_fd));
    for (const auto& part : path.parent_path()) {
        if (part == "..") {
            error = fmt::format("\"{}\" is not a file inside the assets folder", relative);
            return -1;
        }
        // O_NOFOLLOW covers only the last name of a path, so each folder is opened by itself,
        // relative to the one before.
        const int next = openat(folder.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            error = fmt::format("cannot write {}: the folder \"{}\" {}", relative, part.string(),
                                errno == ELOOP || errno == ENOTDIR ? "is a symbolic link or not a folder"
                                                                   : "cannot be opened: " + LastError());
            return -1;
        }
        folder.Reset(next);
    }
    return folder.Release();
}

}  // namespace Sheetloom
