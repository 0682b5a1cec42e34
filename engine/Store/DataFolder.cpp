/*
 * Chooses the folder for the player's data and creates it. Locate tries its sources in order of
 * precedence and touches nothing on disk, while Create makes the missing folders and reports
 * failure as text. An empty path from Locate is turned into an error by Create.
 */
#include "engine/Store/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Core/Log.h"

namespace Engine {
namespace {

constexpr std::string_view kFolderName = "lamplight";

// An unset variable and an empty one look the same to callers. The view points into the
// environment, so it must be used before the variable is changed.
std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// Uses the overload that does not throw; if the working folder cannot be determined, the path is
// returned as given.
std::filesystem::path FromWorkingFolder(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

// A HOME that is not absolute is passed over in favour of the password database entry of the real
// user id.
std::filesystem::path HomeFolder() {
    std::string_view home = Variable("HOME");
    if (!home.empty() && home.front() == '/') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path DataFolder::Locate(const std::filesystem::path& explicitFolder) {
    if (!explicitFolder.empty()) {
        return FromWorkingFolder(explicitFolder);
    }
    if (std::string_view folder = Variable("LAMPLIGHT_DATA_DIR"); !folder.empty()) {
        return FromWorkingFolder(folder);
    }
    if (std::string_view xdg = Variable("XDG_DATA_HOME"); !xdg.empty()) {
        if (xdg.front() == '/') {
            return std::filesystem::path(xdg) / kFolderName;
        }
        Log::Warning("XDG_DATA_HOME is not an absolute path (\"{}\"); it is ignored", xdg);
    }
    if (std::filesystem::path home = HomeFolder(); !home.empty()) {
        return home / ".local" / "share" / kFolderName;
    }
    return {};
}

std::string DataFolder::Create(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return "no folder is named";
    }
    // Walk up to the first folder that exists, then make the missing ones top down, so that each
    // one gets the player-only mode (std::filesystem::create_directories would leave them 0777 & umask).
    std::vector<std::filesystem::path> missing;
    std::filesystem::path path = folder.lexically_normal();
    if (!path.has_filename()) {
        path = path.parent_path();  // "a/b/" names the folder "a/b"
    }
    struct stat info {};
    // For /home/p/x/y with only /home/p present, this collects x/y and then x, and the loop below
    // makes them in reverse. lstat does not follow links, so a dangling link counts as present and
    // ends the walk. Any error other than ENOENT ends it too and surfaces in the steps below.
    while (!path.empty() && lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        missing.push_back(path);
        // The root is its own parent, so without this check the loop could not end there.
        if (path == path.parent_path()) {
            break;
        }
        path = path.parent_path();
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder since the walk.
        if (mkdir(it->c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            return fmt::format("cannot create the folder {}: {}", it->string(), std::strerror(errno));
        }
    }
    std::error_code error;
    // Catches a plain file in the folder's place. Links are followed here, so a link to a folder
    // passes.
    if (!std::filesystem::is_directory(folder, error)) {
        return error ? error.message() : "it is not a folder";
    }
    return {};
}

}  // namespace Engine
