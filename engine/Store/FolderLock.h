#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

enum class FolderLockStatus : int32_t {
    None = 0,
    Held = 1,         // this process holds the folder
    Busy = 2,         // another process holds it
    Unsupported = 3,  // the file system cannot lock files; the folder is not guarded
    Failed = 4,       // the lock file cannot be made or opened (Detail() says why)
};

// Holds a data folder for one running game, so that a second game started on the same folder is
// refused instead of silently overwriting the first one's saves. It is an flock on a small file in
// the folder, which the kernel releases when the holding process ends, however it ends, so a crash
// never leaves the folder locked. The file stays behind; it only names the holder's process id.
class FolderLock {
  public:
    FolderLock() = default;
    explicit FolderLock(const std::filesystem::path& file);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    FolderLockStatus Status() const { return _status; }
    // Busy: the holder's process id, when it wrote one. Failed or Unsupported: why.
    const std::string& Detail() const { return _detail; }

  private:
    void Release();

    int _fd = -1;
    FolderLockStatus _status = FolderLockStatus::None;
    std::string _detail;
};

}  // namespace Engine
