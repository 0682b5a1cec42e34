/*
 * Creates a uniquely named folder and deletes it on destruction. If creation fails, the test is
 * marked failed and _path stays empty, which tells the destructor to do nothing.
 */
#include "tests/testing/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <system_error>

namespace Testing {

TempDir::TempDir() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    std::string pattern = (base / "lamplight-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "Cannot create a temporary folder from " << pattern;
        return;
    }
    _path = pattern;
}

TempDir::~TempDir() {
    if (_path.empty()) {
        return;
    }
    // Give back the rights a test took away, top down, so that every entry can be removed.
    std::error_code ignored;
    auto writable = [&ignored](const std::filesystem::path& folder) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    };
    writable(_path);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // The rights are restored before increment descends into the folder, which could otherwise
        // not be read. Symlinks are skipped because permissions follows them and would change
        // their target.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            writable(it->path());
        }
    }
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace Testing
