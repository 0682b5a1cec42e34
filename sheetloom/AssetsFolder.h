#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Sheetloom {

// The assets folder an import writes into, held by this import from opening to closing: a second
// import on the same folder waits until the first is done, so two never interleave their writes.
// The hold is an flock on the folder itself, which the kernel drops however the import ends, so a
// killed import never leaves the folder held and nothing is left in it to remove by hand.
class AssetsFolder {
  public:
    // Opens and holds the folder, waiting (after one message saying so) while another import holds
    // it. Null, with `error` saying why, when it cannot be opened.
    static std::unique_ptr<AssetsFolder> Open(const std::filesystem::path& folder, std::string& error);
    ~AssetsFolder();
    AssetsFolder(const AssetsFolder&) = delete;
    AssetsFolder& operator=(const AssetsFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Replaces the file at `relative` (a path inside the folder) with `text`, so that it holds either
    // its old content or the whole new one, even across a crash or a power cut: the text goes into a
    // new temporary file next to it (created exclusively, so no planted file or link is written
    // through), is synced, and is renamed over the file; then the folder is synced. No symbolic link
    // is followed on the way, so nothing outside the folder is ever written; a link at the file's own
    // name is replaced, not written through. False, with `error` saying why, when it failed: the file
    // then holds its old content, unless only the last sync failed, which the error says.
    bool Replace(const std::string& relative, std::string_view text, std::string& error) const;

    // Renames the file at `relative` to "<name>.damaged" (or "<name>.damaged-2", and so on) next to
    // it, so that its text is kept while a new file takes its place. The new path, or empty with
    // `error` saying why.
    std::string KeepAside(const std::string& relative, std::string& error) const;

  private:
    AssetsFolder(std::filesystem::path path, int fd) : _path(std::move(path)), _fd(fd) {}

    // The folder holding `relative`, opened without following links; -1 with `error` saying why.
    int OpenFolderOf(const std::string& relative, std::string& error) const;

    std::filesystem::path _path;
    int _fd;
};

}  // namespace Sheetloom
