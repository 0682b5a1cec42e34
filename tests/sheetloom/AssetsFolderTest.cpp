/*
 * Exercises AssetsFolder on a real file system inside a temporary directory: replacing files,
 * refusing paths that lead outside, and holding a lock on the folder while it is open. A second
 * directory beside the assets holds a file that must stay untouched whatever links point to it.
 * The fixture opens the folder before each test, so links and files are planted while it is
 * already held.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "sheetloom/AssetsFolder.h"
#include "tests/sheetloom/SheetFixture.h"

namespace {

namespace fs = std::filesystem;
using Sheetloom::AssetsFolder;
using SheetloomTests::ReadBytes;
using SheetloomTests::WriteBytes;

class AssetsFolderTest : public ::testing::Test {
  protected:
    // The assets directory is made first, since opening one that does not exist fails.
    void SetUp() override {
        fs::create_directories(_assets);
        WriteBytes(_outside / "victim.json", "victim");
        std::string error;
        _folder = AssetsFolder::Open(_assets, error);
        ASSERT_NE(_folder, nullptr) << error;
    }

    // The names of the folder's entries, links and hidden files included.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_assets)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to be comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The order of the members matters: both paths are built from _root, and _folder, declared
    // last, is closed before the temporary directory goes away.
    Testing::TempDir _root;
    fs::path _assets = _root / "assets";
    fs::path _outside = _root / "outside";
    std::unique_ptr<AssetsFolder> _folder;
};

TEST_F(AssetsFolderTest, AReplacedFileHoldsTheWholeTextAndKeepsItsPermissions) {
    WriteBytes(_assets / "GameBalance.json", "old");
    // Owner-only access is narrower than what a new file usually gets, so a replacement that took
    // default permissions would show.
    fs::permissions(_assets / "GameBalance.json", fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    ASSERT_TRUE(_folder->Replace("GameBalance.json", "new text", error)) << error;
    EXPECT_EQ(ReadBytes(_assets / "GameBalance.json"), "new text");
    EXPECT_EQ(fs::status(_assets / "GameBalance.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // Nothing else is left: the temporary file was renamed.
    EXPECT_EQ(Entries(), std::vector<std::string>{"GameBalance.json"});
}

TEST_F(AssetsFolderTest, PlantedLinksAreNeverWrittenThrough) {
    struct Case {
        const char* Name;
        // Plants the link (and whatever else the case needs) in the assets folder.
        std::function<void(const fs::path& assets, const fs::path& victim)> Plant;
    };
    const Case cases[] = {
        {"a link at the name the temporary file once had",
         [](const fs::path& assets, const fs::path& victim) {
             fs::create_symlink(victim, assets / ".GameBalance.json.new");
         }},
        {"the asset itself a link to a file outside",
         [](const fs::path& assets, const fs::path& victim) {
             fs::create_symlink(victim, assets / "GameBalance.json");
         }},
    };
    // The cases share one folder, so each has to end with it empty; the removal at the bottom sees
    // to that.
    for (const Case& c : cases) {
        c.Plant(_assets, _outside / "victim.json");
        std::string error;
        EXPECT_TRUE(_folder->Replace("GameBalance.json", "balance", error)) << c.Name << ": " << error;
        EXPECT_EQ(ReadBytes(_outside / "victim.json"), "victim") << c.Name;
        // Asks about the entry itself without following it: the link must have given way to a
        // regular file.
        EXPECT_FALSE(fs::is_symlink(_assets / "GameBalance.json")) << c.Name;
        EXPECT_EQ(ReadBytes(_assets / "GameBalance.json"), "balance") << c.Name;
        // The stale temporary's link goes too: an earlier import's leftovers never pile up.
        EXPECT_EQ(Entries(), std::vector<std::string>{"GameBalance.json"}) << c.Name;
        fs::remove(_assets / "GameBalance.json");
    }
}

TEST_F(AssetsFolderTest, PathsThatLeaveTheFolderOrPassALinkAreRefused) {
    fs::create_directories(_outside / "Maps");
    // The link leads to a folder that exists, so simply following it would succeed and write
    // outside.
    fs::create_symlink(_outside / "Maps", _assets / "Maps");
    struct Case {
        const char* Relative;
        const char* Message;
    };
    // Four ways to fail: through a linked folder, upwards with "..", by an absolute path, and
    // through a folder that is not there and is not created on the way.
    for (const Case& c : {Case{"Maps/loc-1.json", "\"Maps\" is a symbolic link or not a folder"},
                          Case{"../outside/victim.json", "is not a file inside the assets folder"},
                          Case{"/tmp/victim.json", "is not a file inside the assets folder"},
                          Case{"Missing/loc-1.json", "\"Missing\" cannot be opened"}}) {
        std::string error;
        EXPECT_FALSE(_folder->Replace(c.Relative, "text", error)) << c.Relative;
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Relative << ": " << error;
    }
    // An error alone is not enough; nothing may have been written before the refusal.
    EXPECT_TRUE(fs::is_empty(_outside / "Maps"));
    EXPECT_EQ(ReadBytes(_outside / "victim.json"), "victim");
}

TEST_F(AssetsFolderTest, TheFolderIsHeldUntilTheImportCloses) {
    // Opens the folder anew because flock belongs to the open file description: a second open
    // conflicts with the first even within one process. LOCK_NB makes the attempt return at once
    // instead of waiting, and closing the descriptor gives back a lock it did obtain.
    const auto heldByOther = [&] {
        const int fd = open(_assets.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return held;
    };
    EXPECT_TRUE(heldByOther());
    // Destroying the object is what releases the lock.
    _folder.reset();
    EXPECT_FALSE(heldByOther());
}

TEST_F(AssetsFolderTest, AFolderThatIsNotThereIsReported) {
    std::string error;
    // Opening reports the missing folder through a null result and the error text.
    EXPECT_EQ(AssetsFolder::Open(_root / "nowhere", error), nullptr);
    EXPECT_NE(error.find("cannot open the assets folder"), std::string::npos) << error;
}

}  // namespace
