#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Store/FolderLock.h"

namespace Sheetloom {

// A table's folder in the data folder ("~<Table>"), into which an import copies the user's sheets
// before the table reads them. The import holds a lock file inside it, so that the next import can
// tell a folder whose import is still running (it is refused) from one left by an import that was
// killed (it is taken over). The folder goes with the object, whatever is left in it.
class StagingFolder {
  public:
    // The name of the lock file, which the table's sheet listing never takes for a sheet.
    static constexpr const char* kLockFile = ".import.lock";

    // Makes the folder, or takes over one that an import left behind (it holds a free lock file, or
    // nothing), and copies the sheets into it. Null, with `error` saying why, when the folder is in
    // use, is not one an import made, or the sheets cannot be copied.
    static std::unique_ptr<StagingFolder> Make(const std::filesystem::path& folder,
                                               const std::vector<std::filesystem::path>& sheets,
                                               std::string& error);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

  private:
    StagingFolder(std::filesystem::path folder, Engine::FolderLock lock)
        : _folder(std::move(folder)), _lock(std::move(lock)) {}

    std::filesystem::path _folder;
    Engine::FolderLock _lock;
};

}  // namespace Sheetloom
