#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// Where the player's data lives on the desktop, following the XDG base directory rules.
class DataFolder {
  public:
    // The first of: explicitFolder (the --data-dir flag), $LAMPLIGHT_DATA_DIR,
    // $XDG_DATA_HOME/lamplight, ~/.local/share/lamplight. Empty values are skipped, and so is a
    // relative XDG_DATA_HOME (the XDG rules call it invalid; a warning says so). A relative explicit
    // folder or LAMPLIGHT_DATA_DIR is taken from the working folder. Returns an empty path only when
    // nothing names a folder (no flag, no variables, no home folder); opening the store says so.
    static std::filesystem::path Locate(const std::filesystem::path& explicitFolder = {});

    // Makes the folder with any missing parents, each private to the player (0700). Returns why it
    // could not, or an empty text when the folder is there.
    static std::string Create(const std::filesystem::path& folder);
};

}  // namespace Engine
