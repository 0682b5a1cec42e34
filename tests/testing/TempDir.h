#pragma once

#include <filesystem>

namespace Testing {

// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object goes, also when a test has made parts of it read-only.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return _path / relative; }

  private:
    std::filesystem::path _path;
};

}  // namespace Testing
