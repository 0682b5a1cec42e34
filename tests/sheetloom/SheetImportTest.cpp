/*
 * Runs whole imports and exports on a temporary copy of the project's assets, then compares the
 * files, the log and the exit status. The fixture points the options into that copy; a test sets
 * the source folder, calls SheetImport::Run and looks at what changed. In these tests 0 means
 * done, 1 that an import went wrong or was stopped, and 2 that the request was refused at the
 * start. Loaded assets outlive a run, so loops that import repeatedly unload them before the next
 * round. The last tests skip Run and call ParseTable on sheets placed directly in the data folder.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/Store/FolderLock.h"
#include "game/Balance/GameBalance.h"
#include "sheetloom/BalanceParse/CSVReader.h"
#include "sheetloom/SheetExport.h"
#include "sheetloom/SheetImport.h"
#include "sheetloom/SheetloomTypes.h"
#include "sheetloom/Sheetloomr.h"
#include "sheetloom/StagingFolder.h"
#include "tests/sheetloom/SheetFixture.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
namespace BalanceParse = Sheetloom::BalanceParse;
using Sheetloom::SheetExport;
using Sheetloom::SheetImport;
using Sheetloom::Sheetloomr;
using Sheetloom::StagingFolder;
using SheetloomTests::ReadBytes;
using SheetloomTests::WriteBytes;

// Relative, like "assets" further down, so the tests have to be started from the project's root
// folder.
const fs::path kFixtures = "tests/sheetloom/fixtures";

// A value whose text can refuse to become one.
struct Checked {
    Checked() = default;
    // Only the exact text "refuse" throws; other texts are stored unchanged. This gives the tests
    // a failure that comes from the value's own constructor and not from the converter.
    explicit Checked(const std::string& text) : Text(text) {
        if (text == "refuse") {
            throw std::invalid_argument("Checked value refused: " + text);
        }
    }
    std::string Text;

    template <class V>
    void Fields(V& v) {
        v("Text", Text);
    }
};

struct CheckedRow {
    Checked Value;

    template <class V>
    void Fields(V& v) {
        v("Value", Value);
    }
};

// An import target whose rows hold such values.
class CheckedTarget final : public Engine::Asset {
  public:
    // Must match the name registered in SetUp and the "$type" written to Checked.json, or the
    // asset cannot be built from its file.
    std::string_view TypeName() const override { return "CheckedTarget"; }
    void Fields(Engine::FieldVisitor& v) override {
        v.Attributes(Engine::TableSheetNameAttribute{"Constants"});
        v("Title", Title);
        // The sheet Rows.csv of the last test is matched to this list by name.
        v("Rows", Rows);
    }
    std::string Title;
    std::vector<CheckedRow> Rows;
};

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder, so snapshots of two different folders can be
    // compared, and the map's sorting makes the order of the directory walk irrelevant.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders leave no entry, so a snapshot cannot show a new empty folder; tests that care
        // check for it separately.
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
        }
    }
    return files;
}

// Json keeps the keys in the order of the file, so dumping a parsed file again does not reorder
// it. Text that is not JSON throws and fails the test.
Json ReadJson(const fs::path& file) {
    return Json::parse(ReadBytes(file));
}

// A copy of the project's assets and an empty data folder, for one test.
class SheetImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The types come first, because reading an asset depends on the type its file names.
        Sheetloom::RegisterTypes();
        Engine::Resources::RegisterAssetType<CheckedTarget>("CheckedTarget");
        fs::copy("assets", _folder / "assets", fs::copy_options::recursive);
        _options.Assets = _folder / "assets";
        // Only named here and not created, which lets tests check that a refused run did not even
        // make the folder.
        _options.DataFolder = _folder / "data";
    }
    // Loaded assets, paths and the playing flag belong to the whole process, so what one test
    // leaves there would reach the next.
    void TearDown() override {
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath("assets");
        Engine::Application::SetPersistentDataPath("");
        Engine::Application::SetPlaying(true);
    }

    // Copies a fixture folder of exports to where a user would keep it.
    fs::path Exports(const fs::path& fixture) {
        fs::path exports = _folder / "exports";
        // Without an overwrite option the copy throws on files already there, so a test that calls
        // this repeatedly has to remove the folder in between.
        fs::copy(kFixtures / fixture, exports, fs::copy_options::recursive);
        return exports;
    }

    Testing::TempDir _folder;
    SheetImport::Options _options;
};

TEST_F(SheetImportTest, ALibreOfficeExportImportsIntoTheAssets) {
    _options.From = Exports("export");
    // Taken before the run, to prove at the end that the import wrote nothing into the user's
    // folder.
    const auto exportsBefore = Snapshot(_options.From);
    {
        Engine::LogCapture log;
        EXPECT_EQ(SheetImport::Run(_options), 0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Localization parsed"), 1);
    }

    // The sheet's comment row (#Timer) and comment column (#note) are gone; TRUE and the decimals
    // came through LibreOffice's export as written.
    EXPECT_EQ(ReadJson(_options.Assets / "GameBalance.json")["Progressions"], Json::parse(R"([
        {"Type": 1, "Base": 10.0, "K1": 1.15, "K2": 2.5, "LevelCap": 50, "Round": true, "Digits": 0},
        {"Type": 3, "Base": 0.25, "K1": 1.0, "K2": 0.125, "LevelCap": 0, "Round": false, "Digits": 2}])"));
    // One sheet alone: the texts are taken as they are, without the after-import tidying.
    EXPECT_EQ(ReadJson(_options.Assets / "LocalizationsContainer.json")["Localization"], Json::parse(R"([
        {"Token": "Music", "Translations": ["Музыка", "Music"]},
        {"Token": "level_n", "Translations": ["Уровень ##", "Level ##"]},
        {"Token": "Begin", "Translations": ["Начать", ""]},
        {"Token": "cafe", "Translations": ["Кафе", "Café"]}])"));
    // The rest of the balance is untouched.
    EXPECT_EQ(ReadJson(_options.Assets / "GameBalance.json")["HouseVisuals"],
              ReadJson("assets/GameBalance.json")["HouseVisuals"]);

    // The user's exports are only read; the staging folders are gone.
    EXPECT_EQ(Snapshot(_options.From), exportsBefore);
    // The data folder itself stays after a run. is_empty throws when the folder does not exist, so
    // this line checks for that too.
    EXPECT_TRUE(fs::is_empty(_options.DataFolder));
}

TEST_F(SheetImportTest, ExportsThatAreNotUtf8AreRefusedAndTheAssetsStayAsTheyWere) {
    struct Case {
        const char* Fixture;
        const char* Message;
    };
    for (const Case& c :
         {Case{"unicode-text", "line 1 is not UTF-8, it looks like UTF-16LE"},
          Case{"windows-1252", "line 6 is not UTF-8 (byte 0xE9), it looks like Windows-1252"}}) {
        _options.From = Exports(c.Fixture);
        const auto assetsBefore = Snapshot(_options.Assets);
        {
            Engine::LogCapture log;
            EXPECT_EQ(SheetImport::Run(_options), 1) << c.Fixture;
            // Each table reads the folder and refuses it.
            EXPECT_EQ(log.Count(Engine::LogLevel::Error, c.Message), 3) << c.Fixture;
            // Three again, once for each table of the project: GameBalance, GameHouses and
            // Localization.
            EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Localization.csv"), 3) << c.Fixture;
            EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Localization: not imported"), 1) << c.Fixture;
        }
        EXPECT_EQ(Snapshot(_options.Assets), assetsBefore) << c.Fixture;
        EXPECT_TRUE(fs::is_empty(_options.DataFolder)) << c.Fixture;
        // Makes room for the next fixture, which Exports copies to the same place.
        fs::remove_all(_options.From);
        Engine::Resources::UnloadAll();
    }
}

TEST_F(SheetImportTest, TheProjectSheetsGiveTheCommittedAssetsAndUnchangedFilesAreNotRewritten) {
    _options.From = "assets/Sheets";
    // Same values in another layout: left alone.
    const std::string houses = ReadJson(_options.Assets / "GameHouses.json").dump();
    // dump() without an indent writes the JSON on one line, so the bytes differ from the committed
    // file while the values do not.
    WriteBytes(_options.Assets / "GameHouses.json", houses);
    {
        Engine::LogCapture log;
        EXPECT_EQ(SheetImport::Run(_options), 0);
    }
    // If the import compared text instead of values, it would have written the file in its usual
    // layout here.
    EXPECT_EQ(ReadBytes(_options.Assets / "GameHouses.json"), houses);
    auto assets = Snapshot(_options.Assets);
    auto committed = Snapshot("assets");
    // Left out on both sides, since this test changed its layout on purpose; the other files must
    // match byte for byte.
    assets.erase("GameHouses.json");
    committed.erase("GameHouses.json");
    EXPECT_EQ(assets, committed);
}

TEST_F(SheetImportTest, ABadCellImportsItsDefaultAndTheRunReportsTheError) {
    // Numbers beyond a float's range, and beyond a double's, are as bad as a word.
    for (const std::string& cell :
         {std::string("fast"), std::string("1e39"), std::string("1e309"), std::string(400, '7')}) {
        _options.From = _folder / "exports";
        // A good cell follows the bad one, to show that the import goes on: GrowDelta still
        // becomes 0.75 although the run ends with 1.
        WriteBytes(_options.From / "Constants.csv", "key\tvalue\nUnitSpeed\t" + cell + "\nGrowDelta\t0,75\n");
        Engine::LogCapture log;
        EXPECT_EQ(SheetImport::Run(_options), 1) << cell;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                            "Cant convert " + cell + " to float, returning default value (0)"),
                  1)
            << cell;
        const Json balance = ReadJson(_options.Assets / "GameBalance.json");
        // The default replaces the old speed in the file, so a run that reports an error can still
        // have changed the assets.
        EXPECT_EQ(balance["UnitSpeed"], 0.0) << cell;
        EXPECT_EQ(balance["GrowDelta"], 0.75) << cell;
        Engine::Resources::UnloadAll();
    }
}

TEST_F(SheetImportTest, ASheetLargerThanAnImportReadsIsRefusedBeforeAnythingIsStaged) {
    _options.From = Exports("export");
    // One byte over the limit, the smallest size that must be refused. The content does not
    // matter, as the size alone decides.
    WriteBytes(_options.From / "Huge.csv", std::string(BalanceParse::CSVReader::kMaximumSheetSize + 1, '#'));
    const auto assetsBefore = Snapshot(_options.Assets);
    Engine::LogCapture log;
    EXPECT_EQ(SheetImport::Run(_options), 2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Huge.csv\" is larger than the 8 MB a sheet may have"), 1);
    // The valid sheets beside the huge one were not staged either, because the refusal comes
    // before the data folder is made.
    EXPECT_FALSE(fs::exists(_options.DataFolder));
    EXPECT_EQ(Snapshot(_options.Assets), assetsBefore);
}

TEST_F(SheetImportTest, ALinkPlantedInTheAssetsFolderIsNotWrittenThrough) {
    const fs::path victim = _folder / "victim.txt";
    WriteBytes(victim, "victim");
    // The link has the asset's name with a dot before it and ".new" after it. A write that simply
    // opened this path would follow the link and end up in victim.txt.
    fs::create_symlink(victim, _options.Assets / ".GameBalance.json.new");
    _options.From = _folder / "exports";
    WriteBytes(_options.From / "Constants.csv", "key\tvalue\nUnitSpeed\t2,5\n");
    Engine::LogCapture log;
    EXPECT_EQ(SheetImport::Run(_options), 0);
    EXPECT_EQ(ReadBytes(victim), "victim");
    // Renaming the link itself over the asset would leave victim.txt intact too, so the asset must
    // also be a real file.
    EXPECT_FALSE(fs::is_symlink(_options.Assets / "GameBalance.json"));
    EXPECT_EQ(ReadJson(_options.Assets / "GameBalance.json")["UnitSpeed"], 2.5);
}

TEST_F(SheetImportTest, RequestsThatCannotBeDoneChangeNothing) {
    const auto assetsBefore = Snapshot(_options.Assets);
    // One capture spans the three runs, so the messages are looked for with Contains rather than
    // counted per run.
    Engine::LogCapture log;
    _options.From = _folder / "nowhere";
    EXPECT_EQ(SheetImport::Run(_options), 2);
    EXPECT_TRUE(log.Contains("nowhere\" not found"));

    _options.From = Exports("export");
    // Tables limits the run to the tables named; left empty, as in the tests above, it takes them
    // all.
    _options.Tables = {"Balance"};
    EXPECT_EQ(SheetImport::Run(_options), 2);
    EXPECT_TRUE(log.Contains("There is no table \"Balance\""));

    // A folder left in the data folder is not overwritten.
    _options.Tables = {"GameBalance"};
    fs::create_directories(_options.DataFolder / "~GameBalance");
    // The folder has the name a staging folder would get, "~" and the table's name, but holds a
    // file and no lock file. Nothing marks it as the work of an import, so it must be kept.
    WriteBytes(_options.DataFolder / "~GameBalance" / "Mine.csv", "keep me");
    // The status is 1 and not 2: the request itself is valid, and the obstacle only shows when the
    // table is staged.
    EXPECT_EQ(SheetImport::Run(_options), 1);
    EXPECT_TRUE(log.Contains("is already there"));
    EXPECT_EQ(ReadBytes(_options.DataFolder / "~GameBalance" / "Mine.csv"), "keep me");
    EXPECT_EQ(Snapshot(_options.Assets), assetsBefore);
}

TEST_F(SheetImportTest, ATableNameThatCouldLeaveTheDataFolderIsRefusedBeforeAnyFolderIsMade) {
    _options.From = Exports("export");
    // Both kinds of slash are covered, as well as the bare ".." and a path that goes down before
    // it climbs out.
    for (const std::string name : {"../Outside", "..", "Sub/../../Outside", "Sub\\Outside"}) {
        // Replaces the project's table list with a single table of the name under test, aimed at
        // an asset that does exist, so only the name can be the reason for the refusal.
        WriteBytes(_options.Assets / "Sheetloomr.json",
                   Json{{"$type", "Sheetloomr"},
                        {"_tableInfos", {{{"Name", name}, {"TargetAsset", {{"asset", "GameBalance"}}}}}}}
                       .dump());
        const auto assetsBefore = Snapshot(_options.Assets);
        // Once the table is asked for by name and once it comes in with the full list; the name
        // has to be checked on both ways.
        for (const bool named : {true, false}) {
            _options.Tables = named ? std::vector<std::string>{name} : std::vector<std::string>{};
            Engine::LogCapture log;
            EXPECT_EQ(SheetImport::Run(_options), 2) << name;
            EXPECT_EQ(log.Count(Engine::LogLevel::Error, "is not a plain name"), 1) << name;
            EXPECT_FALSE(fs::exists(_options.DataFolder)) << name;
            // Where "../Outside", taken from the data folder, would end up.
            EXPECT_FALSE(fs::exists(_folder / "Outside")) << name;
            EXPECT_EQ(Snapshot(_options.Assets), assetsBefore) << name;
            Engine::Resources::UnloadAll();
        }
    }
}

TEST_F(SheetImportTest, AStagingFolderLeftByAnImportThatIsNoLongerRunningIsTakenOver) {
    const fs::path staging = _options.DataFolder / "~GameBalance";
    struct Case {
        const char* Name;
        std::vector<const char*> Files;
    };
    // The states differ in what the dead import left behind. In none of them does a process hold
    // the lock, and that is what separates them from a running import.
    for (const Case& c :
         {Case{"killed between making the folder and locking it", {}},
          Case{"killed while copying the sheets", {StagingFolder::kLockFile, "Constants.csv"}},
          Case{"killed after the table removed its sheets", {StagingFolder::kLockFile}}}) {
        for (const char* file : c.Files) {
            // The old speed of 9 must not reach the asset: a 2.5 at the end shows that the new
            // sheet was imported and not the leftover. The lock file gets the same text.
            WriteBytes(staging / file, "key\tvalue\nUnitSpeed\t9\n");
        }
        // Needed for the case without files, where no write has made the folder; for the others it
        // does nothing.
        fs::create_directories(staging);
        _options.From = _folder / "exports";
        WriteBytes(_options.From / "Constants.csv", "key\tvalue\nUnitSpeed\t2,5\n");
        _options.Tables = {"GameBalance"};
        Engine::LogCapture log;
        EXPECT_EQ(SheetImport::Run(_options), 0) << c.Name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Taking over"), 1) << c.Name;
        // A folder taken over is cleaned up after the import like one the run made itself.
        EXPECT_FALSE(fs::exists(staging)) << c.Name;
        EXPECT_EQ(ReadJson(_options.Assets / "GameBalance.json")["UnitSpeed"], 2.5) << c.Name;
        Engine::Resources::UnloadAll();
    }
}

TEST_F(SheetImportTest, AStagingFolderThatIsALinkIsNotFollowed) {
    const fs::path outside = _folder / "outside";
    fs::create_directories(outside);
    fs::create_directories(_options.DataFolder);
    // The link leads to an empty folder, which if followed would look just like a staging folder
    // whose import died before locking it, and would be taken over.
    fs::create_directory_symlink(outside, _options.DataFolder / "~GameBalance");
    _options.From = Exports("export");
    _options.Tables = {"GameBalance"};
    Engine::LogCapture log;
    EXPECT_EQ(SheetImport::Run(_options), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "was not made by an import"), 1);
    EXPECT_TRUE(fs::is_empty(outside));
    // The link is left in place as well: the run neither follows it nor clears it away.
    EXPECT_TRUE(fs::is_symlink(_options.DataFolder / "~GameBalance"));
}

TEST_F(SheetImportTest, AStagingFolderWhoseImportIsRunningIsLeftToIt) {
    const fs::path staging = _options.DataFolder / "~GameBalance";
    fs::create_directories(staging);
    // Held until the end of the test, so the lock is in force during the whole run. The test plays
    // the other import within its own process.
    const Engine::FolderLock running(staging / StagingFolder::kLockFile);
    // Without the lock, the folder would not count as one in use, and the checks below would prove
    // nothing.
    ASSERT_EQ(running.Status(), Engine::FolderLockStatus::Held);
    WriteBytes(staging / "Constants.csv", "theirs");
    const auto assetsBefore = Snapshot(_options.Assets);
    _options.From = Exports("export");
    _options.Tables = {"GameBalance"};
    Engine::LogCapture log;
    EXPECT_EQ(SheetImport::Run(_options), 1);
    // The holder named in the message is this very process, since the test took the lock itself.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "another import (process " + std::to_string(getpid()) + ")"),
              1);
    EXPECT_EQ(ReadBytes(staging / "Constants.csv"), "theirs");
    EXPECT_EQ(Snapshot(_options.Assets), assetsBefore);
}

// Sends a signal before the import starts and lets the run find it waiting. The order of the steps
// matters: block, raise, run, take the signal, and only then restore the mask.
TEST_F(SheetImportTest, ASignalStopsTheImportAndLeavesNothingBehind) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // Held back here too, so that the signal waits for the test instead of ending it.
        sigset_t held;
        sigset_t previous;
        sigemptyset(&held);
        sigaddset(&held, signal);
        ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &held, &previous), 0);
        // As the signal is blocked, it stays pending instead of ending the process.
        raise(signal);
        const auto assetsBefore = Snapshot(_options.Assets);
        _options.From = Exports("export");
        {
            Engine::LogCapture log;
            EXPECT_EQ(SheetImport::Run(_options), 1) << strsignal(signal);
            EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Stopped by"), 1) << strsignal(signal);
        }
        EXPECT_EQ(Snapshot(_options.Assets), assetsBefore) << strsignal(signal);
        EXPECT_TRUE(fs::is_empty(_options.DataFolder)) << strsignal(signal);
        // A zero timeout, so the next call only looks for a pending signal and does not wait for
        // one.
        const timespec now{};
        // The signal is still pending after the run, and this takes it away. Left there, it would
        // strike as soon as the next line lifts the block, and end the test program.
        EXPECT_EQ(sigtimedwait(&held, nullptr, &now), signal);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        fs::remove_all(_options.From);
        Engine::Resources::UnloadAll();
    }
}

TEST_F(SheetImportTest, ATargetWhoseFileIsMissingOrUnreadableIsBuiltFromItsTypeAndTheSheets) {
    const fs::path asset = _options.Assets / "LocalizationsContainer.json";
    // Read from the project and not from the copy, because the copy's file is removed or replaced
    // in the loop.
    const std::string committed = ReadBytes("assets/LocalizationsContainer.json");
    struct Case {
        const char* Name;
        std::optional<std::string> Text;  // nullopt: no file
        const char* Why;
    };
    // 5 << 20 blanks make 5 MB between the brackets, over the limit of 4 MB. The text is also no
    // object, but the size has to be the reason given.
    const Case cases[] = {
        {"missing", std::nullopt, "is missing"},
        {"not JSON", std::string("{{{"), "not valid JSON"},
        {"no object", std::string("[1, 2]"), "no JSON object"},
        {"too large for the game", "[" + std::string(5 << 20, ' ') + "]", "larger than the 4 MB"},
    };
    _options.From = "assets/Sheets";
    _options.Tables = {"Localization"};
    for (const Case& c : cases) {
        // Removes what the last case's import wrote, so that the case without a file starts
        // without one.
        fs::remove(asset);
        if (c.Text) {
            WriteBytes(asset, *c.Text);
        }
        {
            Engine::LogCapture log;
            EXPECT_EQ(SheetImport::Run(_options), 0) << c.Name;
            // A lost target is a warning and not an error: the run still returns 0, as the sheets
            // can fill the asset again.
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning, c.Why), 1) << c.Name;
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "built anew as a LocalizationsContainer"), 1)
                << c.Name;
        }
        // The texts come wholly from the sheets, so the asset is the committed one again.
        EXPECT_EQ(ReadBytes(asset), committed) << c.Name;
        if (c.Text) {
            // The unreadable file is kept beside the new one under the added ending ".damaged",
            // with its bytes unchanged. A missing file leaves nothing to keep.
            EXPECT_EQ(ReadBytes(asset.string() + ".damaged"), *c.Text) << c.Name;
            // Cleared so that the next case has to make its own copy.
            fs::remove(asset.string() + ".damaged");
        }
        Engine::Resources::UnloadAll();
    }
}

TEST_F(SheetImportTest, AnAssetTheGameWouldRefuseToReadIsNotWritten) {
    _options.From = _folder / "exports";
    std::string texts = "Token\tRu\tEn\n";
    // A row takes about 90 bytes, as a Russian letter needs two in UTF-8, so the sheet stays near
    // 3.6 million bytes, well within the 8 MB allowed. The field names, quotes and brackets that
    // JSON adds to a row push the asset past 4 MB.
    for (int i = 0; i < 40000; ++i) {
        texts += fmt::format("token_number_{0}\tДлинный русский текст {0}\tA long English text {0}\n", i);
    }
    WriteBytes(_options.From / "Localization.csv", texts);
    const auto assetsBefore = Snapshot(_options.Assets);
    Engine::LogCapture log;
    EXPECT_EQ(SheetImport::Run(_options), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "LocalizationsContainer.json is not written: it would be"),
              1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "bytes, and the game reads no asset over 4 MB"), 1);
    // The old asset stays whole: the size is checked before the file is replaced.
    EXPECT_EQ(Snapshot(_options.Assets), assetsBefore);
}

TEST_F(SheetImportTest, ExportedSheetsImportBackToTheSameAssets) {
    // A text and a balance value added to the JSON files, as another tool or a merge would.
    Json texts = ReadJson(_options.Assets / "LocalizationsContainer.json");
    // Before the tutorial's texts, which the import puts after the table's own.
    Json& table = texts["Localization"];
    const auto tutorial = std::find_if(table.begin(), table.end(),
                                       [](const Json& e) { return e["Token"] == "tutorial_swipe"; });
    // The position matters, because lists are compared in order at the end. If there were no such
    // token, find_if would return the end and the text would be appended.
    table.insert(tutorial, Json{{"Token", "new_window"}, {"Translations", {"Новое окно", "New window"}}});
    WriteBytes(_options.Assets / "LocalizationsContainer.json", texts.dump());
    Json balance = ReadJson(_options.Assets / "GameBalance.json");
    balance["GrowDelta"] = 0.45;
    WriteBytes(_options.Assets / "GameBalance.json", balance.dump());
    const auto before = Snapshot(_options.Assets);

    const fs::path sheets = _folder / "sheets";
    {
        Engine::LogCapture log;
        // The empty list exports every table, and the last argument is the force flag, not needed
        // for a folder that does not exist yet.
        EXPECT_EQ(SheetExport::Run(_options.Assets, {}, sheets, false), 0);
    }
    // The tutorial texts are in their own sheet only; the import merges them back.
    EXPECT_EQ(ReadBytes(sheets / "Tutorial.csv").find("tutorial_next\tДалее\tNext\n") != std::string::npos,
              true);
    // Were the tutorial texts in both sheets, the import would meet the same tokens twice.
    EXPECT_EQ(ReadBytes(sheets / "Localization.csv").find("tutorial_next"), std::string::npos);
    EXPECT_NE(ReadBytes(sheets / "Constants.csv").find("GrowDelta\t0.45\n"), std::string::npos);

    // Drops what the export loaded, so that the import starts from the files.
    Engine::Resources::UnloadAll();
    _options.From = sheets;
    {
        Engine::LogCapture log;
        EXPECT_EQ(SheetImport::Run(_options), 0);
        // Stricter than the status: a warning would not change the 0, but a round trip must not
        // cause one either.
        for (const Engine::LogEntry& entry : log.Entries()) {
            EXPECT_LT(entry.Level, Engine::LogLevel::Warning) << entry.Message;
        }
    }
    // Compared as JSON, since the files were written above on one line and the import may lay them
    // out differently.
    EXPECT_EQ(ReadJson(_options.Assets / "LocalizationsContainer.json"), texts);
    EXPECT_EQ(ReadJson(_options.Assets / "GameBalance.json"), balance);
    // An equal number of files means that no temporary or ".damaged" file was left behind.
    EXPECT_EQ(Snapshot(_options.Assets).size(), before.size());
}

TEST_F(SheetImportTest, ExportingOverSheetsAlreadyThereNeedsForceAndKeepsTheirComments) {
    const fs::path sheets = _folder / "sheets";
    fs::copy("assets/Sheets", sheets);
    const auto before = Snapshot(sheets);
    {
        Engine::LogCapture log;
        // Refused as a whole: the snapshot below shows that no sheet was replaced or added.
        EXPECT_EQ(SheetExport::Run(_options.Assets, {}, sheets, false), 2);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "already holds Constants.csv, Exp.csv"), 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "--force replaces them"), 1);
    }
    EXPECT_EQ(Snapshot(sheets), before);

    {
        Engine::LogCapture log;
        EXPECT_EQ(SheetExport::Run(_options.Assets, {}, sheets, true), 0);
    }
    // The project's comment column and its comment row are where they were; the one value the
    // sheet leaves to another tool comes in as a row of its own.
    std::string constants = before.at("Constants.csv");
    // Builds the expected sheet from the old one: a MaxLevels row goes in front of UnitSpeed, with
    // an empty third cell for the comment column.
    constants.insert(constants.find("UnitSpeed\t"), "MaxLevels\t20\t\n");
    EXPECT_EQ(ReadBytes(sheets / "Constants.csv"), constants);
    // Guards the premise of the check above: the project's sheet has MaxLevels only as a comment
    // row, which does not count as a row for that key, so the export has to add one.
    EXPECT_NE(constants.find("key\tvalue\t# what it is\n#MaxLevels\t\t"), std::string::npos);
}

TEST_F(SheetImportTest, ListNamesTheTablesAndTheirAssets) {
    std::string out;
    EXPECT_EQ(SheetImport::List(_options.Assets, out), 0);
    // One line per table, its name and its asset's name parted by a tab. The two can differ, as
    // Localization shows.
    EXPECT_EQ(out,
              "GameBalance\tGameBalance\nGameHouses\tGameHouses\nLocalization\tLocalizationsContainer\n");
}

// ParseTable itself, on sheets put straight into the data folder.
class SheetloomrTest : public SheetImportTest {
  protected:
    void SetUp() override {
        // Has to run first, since it makes the assets folder whose files are replaced below.
        SheetImportTest::SetUp();
        // Three tables: an ordinary one, one whose values can throw, and one whose name leads out
        // of the data folder.
        WriteBytes(_options.Assets / "Sheetloomr.json", R"({"$type": "Sheetloomr", "_tableInfos": [
            {"Name": "GameBalance", "TargetAsset": {"asset": "GameBalance"}},
            {"Name": "Checked", "TargetAsset": {"asset": "Checked"}},
            {"Name": "../Outside", "TargetAsset": {"asset": "GameBalance"}}]})");
        WriteBytes(_options.Assets / "Checked.json", R"({"$type": "CheckedTarget"})");
        // ParseTable takes only a table name, so the folders reach it through the application's
        // paths. TearDown of the base class sets them back.
        Engine::Application::SetAssetsPath(_options.Assets.string());
        Engine::Application::SetPersistentDataPath(_options.DataFolder.string());
        // Fetched only after the paths are set and the file is written, so that it holds the table
        // list of this test.
        _tables = Sheetloomr::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(_tables, nullptr);
    }
    Sheetloomr* _tables = nullptr;
};

TEST_F(SheetloomrTest, AnImportReadsTheTableFolderAndDeletesIt) {
    const fs::path folder = _options.DataFolder / "~GameBalance";
    WriteBytes(folder / "Constants.csv", "key\tvalue\nMaxLevels\t30\nUnitSpeed\t1,5\n");
    // Not a sheet, so it must not disturb the import, yet it goes away with the folder.
    WriteBytes(folder / "notes.txt", "not a sheet");
    Engine::LogCapture log;
    EXPECT_TRUE(_tables->ParseTable("GameBalance"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "GameBalance parsed"), 1);
    EXPECT_FALSE(fs::exists(folder));
    const auto* balance = Engine::Resources::Load<Game::Balance::GameBalance>("GameBalance");
    // 30 and not the project's number, so the loaded asset really holds the sheet's values.
    EXPECT_EQ(balance->MaxLevels, 30);
    EXPECT_FLOAT_EQ(balance->UnitSpeed, 1.5f);
    // The names come in the order of the file, and the list includes the one that ParseTable
    // refuses.
    EXPECT_EQ(_tables->GetTableNames(), (std::vector<std::string>{"GameBalance", "Checked", "../Outside"}));
}

TEST_F(SheetloomrTest, AMissingTableOrFolderIsReported) {
    Engine::LogCapture log;
    // Table names are matched with their case, so this finds no table although GameBalance exists.
    EXPECT_FALSE(_tables->ParseTable("gamebalance"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Can't parse null table info"), 1);
    // The table is known this time, but no folder was made for it.
    EXPECT_FALSE(_tables->ParseTable("GameBalance"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "Directory \"" + (_options.DataFolder / "~GameBalance").string() + "\" not found"),
              1);
    // The folder of a table is deleted after its import, so it must be inside the data folder.
    fs::create_directories(_options.DataFolder / "~.." / "Outside");
    // The folder "~../Outside" was just made inside the data folder, so the refusal cannot come
    // from a missing folder, only from the name.
    EXPECT_FALSE(_tables->ParseTable("../Outside"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "is not a plain name"), 1);
}

TEST_F(SheetloomrTest, AValueThatRefusesItsTextStopsTheImportAndKeepsTheSheets) {
    const fs::path folder = _options.DataFolder / "~Checked";
    WriteBytes(folder / "Rows.csv", "Value\nfine\nrefuse\n");
    Engine::LogCapture log;
    // The exception from the constructor of Checked does not reach the caller: ParseTable logs its
    // text and returns false. The good row before it does not save the import.
    EXPECT_FALSE(_tables->ParseTable("Checked"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Checked value refused: refuse"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "parsed"), 0);
    // The folder is deleted only after a successful import, so the user can correct the sheet and
    // try again.
    EXPECT_TRUE(fs::exists(folder / "Rows.csv"));
}

}  // namespace
