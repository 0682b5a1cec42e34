#include "sheetloom/StagingFolder.h"

#include <fmt/core.h>

#include <system_error>

#include "engine/Core/Log.h"

namespace Sheetloom {
namespace {

namespace fs = std::filesystem;

// Whether an import made the folder: it holds the lock file, or it is empty (an import killed between
// making it and locking it).
bool MadeByAnImport(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(folder / StagingFolder::kLockFile, error)) ||
           fs::is_empty(folder, error);
}

// Everything but the lock file, which this import now holds.
void RemoveLeftovers(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename() != StagingFolder::kLockFile) {
            fs::remove_all(entry.path(), error);
        }
    }
}

Engine::FolderLock Lock(const fs::path& folder, std::string& error) {
    Engine::FolderLock lock(folder / StagingFolder::kLockFile);
    switch (lock.Status()) {
        case Engine::FolderLockStatus::Held:
        case Engine::FolderLockStatus::None:
            break;
        case Engine::FolderLockStatus::Busy:
            error =
                fmt::format("another import{} is using the folder \"{}\"; wait for it to finish",
                            lock.Detail().empty() ? "" : " (process " + lock.Detail() + ")", folder.string());
            break;
        case Engine::FolderLockStatus::Unsupported:
            // As for the assets folder: without locks, two imports on one data folder are not told apart.
            Engine::Log::Warning("The folder \"{}\" cannot be locked ({}); do not run two imports on it",
                                 folder.string(), lock.Detail());
            break;
        case Engine::FolderLockStatus::Failed:
            error = fmt::format("the folder \"{}\" cannot be locked: {}", folder.string(), lock.Detail());
            break;
    }
    return lock;
}

}  // namespace

std::unique_ptr<StagingFolder> StagingFolder::Make(const fs::path& folder,
                                                   const std::vector<fs::path>& sheets, std::string& error) {
    std::error_code failure;
    const fs::file_status status = fs::symlink_status(folder, failure);
    const bool leftBehind = fs::exists(status);
    if (leftBehind && (!fs::is_directory(status) || !MadeByAnImport(folder))) {
        error =
            fmt::format("\"{}\" is already there and was not made by an import; import or remove it first",
                        folder.string());
        return nullptr;
    }
    if (!leftBehind) {
        fs::create_directories(folder, failure);
    }
    if (failure) {
        error = fmt::format("cannot make the folder \"{}\": {}", folder.string(), failure.message());
        return nullptr;
    }
    Engine::FolderLock lock = Lock(folder, error);
    if (!error.empty()) {
        if (!leftBehind) {
            fs::remove_all(folder, failure);
        }
        return nullptr;
    }
    // From here on the folder is this import's: it goes with the object, also when a copy fails.
    std::unique_ptr<StagingFolder> staging(new StagingFolder(folder, std::move(lock)));
    if (leftBehind) {
        Engine::Log::Info("Taking over \"{}\", left by an import that is no longer running", folder.string());
        RemoveLeftovers(folder);
    }
    for (const fs::path& sheet : sheets) {
        fs::copy_file(sheet, folder / sheet.filename(), failure);
        if (failure) {
            error = fmt::format("cannot copy the sheets into \"{}\": {}", folder.string(), failure.message());
            return nullptr;
        }
    }
    return staging;
}

StagingFolder::~StagingFolder() {
    std::error_code ignored;
    fs::remove_all(_folder, ignored);
}

}  // namespace Sheetloom
