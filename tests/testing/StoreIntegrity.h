#pragma once

#include <filesystem>
#include <string>

namespace Testing {

// SQLite's own verdict on a store file, as the sqlite3 tool's "PRAGMA integrity_check" gives it:
// "ok" for a sound file, else what is wrong with it ("cannot open" when it does not open at all).
std::string IntegrityOf(const std::filesystem::path& file);

}  // namespace Testing
