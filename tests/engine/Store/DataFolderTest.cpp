/*
 * Checks how the data folder is chosen and then made on disk. The choice is driven by an explicit
 * argument and three environment variables, which each test sets before calling Locate, so the
 * scoped variables have to outlive that call. Creation is checked inside a temporary folder, where
 * an empty text from Create means success and any other text is the reason for failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Store/DataFolder.h"
#include "tests/testing/ScopedVariable.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::DataFolder;
using Engine::LogCapture;
using Engine::LogLevel;
using Testing::ScopedVariable;

struct LocateCase {
    const char* Name;
    std::string ExplicitFolder;
    // The optionals keep two cases apart: nullopt stands for a variable that is not set, an empty
    // text for one that is set to nothing. Locate has to pass over both.
    std::optional<std::string> LamplightDataDir;
    std::optional<std::string> XdgDataHome;
    std::optional<std::string> Home;
    std::string Expected;  // relative results are taken from the working folder
    bool Warns = false;
};

TEST(DataFolderTest, LocateTakesTheFirstUsableSource) {
    const std::string cwd = std::filesystem::current_path().string();
    const std::vector<LocateCase> cases = {
        {"flag wins", "/saves/here", "/env", "/xdg", "/home/p", "/saves/here"},
        {"relative flag is from the working folder", "saves", "/env", "/xdg", "/home/p", cwd + "/saves"},
        {"variable next", "", "/env/data", "/xdg", "/home/p", "/env/data"},
        {"empty variable is skipped", "", "", "/xdg", "/home/p", "/xdg/lamplight"},
        {"xdg data home", "", std::nullopt, "/xdg", "/home/p", "/xdg/lamplight"},
        {"empty xdg is skipped", "", std::nullopt, "", "/home/p", "/home/p/.local/share/lamplight"},
        {"relative xdg is ignored", "", std::nullopt, "rel/xdg", "/home/p", "/home/p/.local/share/lamplight",
         true},
        {"home last", "", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/lamplight"},
    };
    // Each row sets all three variables, so nothing from the real environment decides a result.
    // For "rel/xdg" with home "/home/p", the relative value is dropped, one warning naming
    // XDG_DATA_HOME is logged, and "/home/p/.local/share/lamplight" comes back.
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ScopedVariable dataDir("LAMPLIGHT_DATA_DIR", c.LamplightDataDir);
        ScopedVariable xdg("XDG_DATA_HOME", c.XdgDataHome);
        ScopedVariable home("HOME", c.Home);
        LogCapture log;
        EXPECT_EQ(DataFolder::Locate(c.ExplicitFolder), std::filesystem::path(c.Expected));
        EXPECT_EQ(log.Count(LogLevel::Warning, "XDG_DATA_HOME"), c.Warns ? 1 : 0);
    }
}

TEST(DataFolderTest, WithoutHomeVariableTheAccountsHomeFolderIsUsed) {
    ScopedVariable dataDir("LAMPLIGHT_DATA_DIR", std::nullopt);
    ScopedVariable xdg("XDG_DATA_HOME", std::nullopt);
    ScopedVariable home("HOME", std::nullopt);
    std::filesystem::path folder = DataFolder::Locate();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(folder.filename(), "lamplight");
    // The account's real home differs between machines, so only the fixed tail "share/lamplight"
    // is compared.
    EXPECT_EQ(folder.parent_path().filename(), "share");
}

TEST(DataFolderTest, CreateMakesMissingParentsPrivateToThePlayer) {
    Testing::TempDir temp;
    std::filesystem::path folder = temp / "a" / "b" / "lamplight";
    EXPECT_EQ(DataFolder::Create(folder), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    for (const auto& made : {temp / "a", temp / "a" / "b", folder}) {
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0);
        // The mask drops the file type bits that st_mode also carries. The parents are checked as
        // well as the last folder, since all three were missing before the call.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    EXPECT_EQ(DataFolder::Create(folder), "") << "a folder that is there is fine";
    // A path ending in a slash has an empty last component, yet must still count as the existing
    // folder.
    EXPECT_EQ(DataFolder::Create(folder.string() + "/"), "");
}

TEST(DataFolderTest, CreateSaysWhyWhenAFileIsInTheWay) {
    Testing::TempDir temp;
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before Create meets it.
    std::ofstream(temp / "file") << "not a folder";
    EXPECT_NE(DataFolder::Create(temp / "file"), "");
    EXPECT_NE(DataFolder::Create(temp / "file" / "lamplight"), "");
    EXPECT_NE(DataFolder::Create({}), "");
}

}  // namespace
