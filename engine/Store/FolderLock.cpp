/*
 * Takes an exclusive flock on a file when constructed and keeps it for as long as the descriptor
 * stays open. The outcome is stored in _status and _detail, which remain readable after a failed
 * attempt has closed the file. Moving passes on the descriptor, so one object at a time is
 * responsible for closing it.
 */
#include "engine/Store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace Engine {
namespace {

// Returns the leading digits of the file, so "4711\n" gives "4711"; an empty or unreadable file
// gives an empty text.
std::string ReadHolder(int fd) {
    std::array<char, 32> buffer{};
    ssize_t size = pread(fd, buffer.data(), buffer.size(), 0);
    if (size <= 0) {
        return {};
    }
    std::string_view text(buffer.data(), static_cast<size_t>(size));
    text = text.substr(0, text.find_first_not_of("0123456789"));
    return std::string(text);
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& file) {
    // The file is not truncated on opening, because it may hold the id of a running holder.
    // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise prolong
    // the lock.
    _fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (_fd < 0) {
        _status = FolderLockStatus::Failed;
        _detail = std::strerror(errno);
        return;
    }
    if (flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is copied at once, since the calls that follow may change it.
        int error = errno;
        if (error == EWOULDBLOCK) {
            _status = FolderLockStatus::Busy;
            _detail = ReadHolder(_fd);
        } else {
            _status = error == ENOLCK || error == EOPNOTSUPP || error == EINVAL
                          ? FolderLockStatus::Unsupported
                          : FolderLockStatus::Failed;
            _detail = std::strerror(error);
        }
        Release();
        return;
    }
    _status = FolderLockStatus::Held;
    // The id only makes the "in use" message more helpful; the lock holds without it.
    std::string pid = std::to_string(getpid()) + "\n";
    // Written only while the lock is held. Truncating first removes whatever an earlier holder
    // left.
    if (ftruncate(_fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = pwrite(_fd, pid.data(), pid.size(), 0);
    }
}

FolderLock::~FolderLock() {
    Release();
}

// The source is left with no descriptor and status None, so its destructor closes nothing.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)),
      _status(std::exchange(other._status, FolderLockStatus::None)),
      _detail(std::move(other._detail)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Any lock this object already holds is given up before the other one is taken over.
        Release();
        _fd = std::exchange(other._fd, -1);
        _status = std::exchange(other._status, FolderLockStatus::None);
        _detail = std::move(other._detail);
    }
    return *this;
}

void FolderLock::Release() {
    if (_fd >= 0) {
        close(_fd);  // closing the only descriptor releases the flock
        _fd = -1;
    }
}

}  // namespace Engine
