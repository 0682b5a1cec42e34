#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Analytics/AttributionSdk.h"
#include "engine/Analytics/GameAnalyticsSdk.h"
#include "engine/Analytics/PublisherAnalyticsSdk.h"
#include "engine/Analytics/ServiceLog.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::ServiceCall;
using Engine::ServiceLog;

// A file that is missing gives an empty list, because the first getline fails. A line that is not
// JSON, even an empty one, makes parse throw, which fails the test that asked.
std::vector<nlohmann::json> LinesOf(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// The stand-ins write where the game keeps the player's data; each test brings its own folder.
class ServiceLogTest : public ::testing::Test {
  protected:
    // The folder is read here, before a test body can change it, so that the destructor has the
    // right one to restore.
    ServiceLogTest() : _previousFolder(Engine::Application::PersistentDataPath()) { ServiceLog::Clear(); }

  public:
    ~ServiceLogTest() override {
        // The test's own TempDir is a local of its body and is gone by now, so the path must not
        // go on naming it when the next test runs.
        Engine::Application::SetPersistentDataPath(_previousFolder);
        ServiceLog::Clear();
    }

  protected:
    std::string _previousFolder;
};

TEST_F(ServiceLogTest, EveryStandInCallIsOneJsonLineInTheDataFolderAndInMemory) {
    Testing::TempDir folder;
    Engine::Application::SetPersistentDataPath(folder.Path().string());

    Engine::GameAnalyticsSdk::Initialize();
    Engine::PublisherAnalyticsSdk::GameStarted();
    Engine::PublisherAnalyticsSdk::LevelStart(3, 0);
    Engine::PublisherAnalyticsSdk::LevelComplete(3, 0);
    // No log level is set on this config, so the "info" expected below is its default; the last
    // argument comes out as allowSuppressLogLevel.
    Engine::AttributionConfig config("w8fkd2nbh0ry", Engine::AttributionEnvironment::Production, true);
    config.SendInBackground = true;
    Engine::AttributionSdk::Start(config);

    const std::vector<ServiceCall> expected = {
        {"GameAnalytics", "Initialize", {}},
        {"PublisherAnalytics", "GameStarted", {}},
        {"PublisherAnalytics", "LevelStart", {{"level", std::int64_t{3}}, {"attempt", std::int64_t{0}}}},
        {"PublisherAnalytics", "LevelComplete", {{"level", std::int64_t{3}}, {"attempt", std::int64_t{0}}}},
        {"Attribution",
         "Start",
         {{"appToken", std::string("w8fkd2nbh0ry")},
          {"environment", std::string("production")},
          {"allowSuppressLogLevel", true},
          {"logLevel", std::string("info")},
          {"sendInBackground", true}}},
    };
    EXPECT_EQ(ServiceLog::Calls(), expected);

    const auto lines = LinesOf(folder / std::string(ServiceLog::FILE_NAME));
    // An assertion that ends the test, since the indexes 2 and 4 below need all five lines to be
    // there.
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines[2]["service"], "PublisherAnalytics");
    EXPECT_EQ(lines[2]["call"], "LevelStart");
    EXPECT_EQ(lines[2]["values"], nlohmann::json({{"level", 3}, {"attempt", 0}}));
    EXPECT_EQ(lines[4]["values"]["sendInBackground"], true);
    // The time differs from run to run, so only its presence as text is checked.
    for (const auto& line : lines) {
        EXPECT_TRUE(line["time"].is_string()) << line;
    }
}

TEST_F(ServiceLogTest, ALineSinkGetsTheFilesLinesAndTheLinesOfCallsWithoutAFolder) {
    Testing::TempDir folder;
    std::vector<std::string> sunk;
    // The sink holds a reference to sunk, so it has to be taken away again before this test
    // returns; otherwise a later call would write to a dead vector.
    ServiceLog::SetLineSink([&sunk](const std::string& line) { sunk.push_back(line); });
    Engine::Application::SetPersistentDataPath(folder.Path().string());
    Engine::PublisherAnalyticsSdk::LevelStart(2, 1);
    // An empty path means no data folder: the next call reaches the sink and memory but no file.
    Engine::Application::SetPersistentDataPath("");
    Engine::PublisherAnalyticsSdk::LevelComplete(2, 1);
    ServiceLog::SetLineSink({});
    Engine::PublisherAnalyticsSdk::GameStarted();

    ASSERT_EQ(sunk.size(), 2u) << "a call after the sink is taken away goes nowhere else";
    // Of the three calls only LevelStart(2, 1) was made with both a folder and a sink, so the file
    // has one line and it must match the first one sunk.
    const auto fileLines = LinesOf(folder / std::string(ServiceLog::FILE_NAME));
    ASSERT_EQ(fileLines.size(), 1u);
    // Whole lines are compared, time included, so the sink has to be given the same record as the
    // file and not a second one made for it.
    EXPECT_EQ(nlohmann::json::parse(sunk[0]), fileLines[0]);
    EXPECT_EQ(nlohmann::json::parse(sunk[1])["call"], "LevelComplete");
    EXPECT_EQ(nlohmann::json::parse(sunk[1])["values"], nlohmann::json({{"level", 2}, {"attempt", 1}}));
}

TEST_F(ServiceLogTest, ANewRunAppendsToTheLogOfTheFolder) {
    Testing::TempDir folder;
    Engine::Application::SetPersistentDataPath(folder.Path().string());
    Engine::PublisherAnalyticsSdk::GameStarted();
    // Another folder and back: the file is opened again and keeps what it had.
    Engine::Application::SetPersistentDataPath("");
    Engine::PublisherAnalyticsSdk::LevelStart(1, 0);
    Engine::Application::SetPersistentDataPath(folder.Path().string());
    Engine::PublisherAnalyticsSdk::GameStarted();

    // Two of the three calls were made with the folder set: the file holds the GameStarted from
    // before the switch and the one from after it.
    EXPECT_EQ(LinesOf(folder / std::string(ServiceLog::FILE_NAME)).size(), 2u);
    EXPECT_EQ(ServiceLog::Calls().size(), 3u) << "without a folder the call stays in memory";
}

TEST_F(ServiceLogTest, ALogThatCannotBeWrittenIsReportedOnceAndTheCallsStayInMemory) {
    struct Case {
        const char* Name;
        bool Link;  // a link to a file outside the folder, else a folder, in place of the log
        const char* Says;
    };
    for (const Case& c : std::vector<Case>{{"a folder in its place", false, "cannot be opened for writing"},
                                           {"a link to another file", true, "symbolic link"}}) {
        SCOPED_TRACE(c.Name);
        Testing::TempDir folder;
        Testing::TempDir elsewhere;
        // The log's own path is taken by a folder or a link before the data folder is set, so the
        // obstacle is there when the log is first opened.
        const std::filesystem::path log = folder / std::string(ServiceLog::FILE_NAME);
        const std::filesystem::path target = elsewhere / "notes.txt";
        if (c.Link) {
            std::ofstream(target) << "{\"the player's own\":true}\n";
            std::filesystem::create_symlink(target, log);
        } else {
            std::filesystem::create_directory(log);
        }
        Engine::Application::SetPersistentDataPath(folder.Path().string());
        // The cases share one log; without this the second would also count the three calls of the
        // first.
        ServiceLog::Clear();

        LogCapture captured;
        Engine::PublisherAnalyticsSdk::LevelStart(1, 0);
        Engine::PublisherAnalyticsSdk::LevelComplete(1, 0);
        Engine::PublisherAnalyticsSdk::LevelStart(2, 0);

        // Three calls meet the same obstacle, yet each text may be counted only once.
        EXPECT_EQ(captured.Count(LogLevel::Error, c.Says), 1);
        EXPECT_EQ(captured.Count(LogLevel::Error, "the game plays on"), 1);
        EXPECT_EQ(ServiceLog::Calls().size(), 3u);
        if (c.Link) {
            // The target began with one line, so a call written through the link would show up as
            // a second one.
            EXPECT_EQ(LinesOf(target).size(), 1u) << "the file behind the link is left as it was";
        }
    }
}

// Memory keeps the latest calls only; the file keeps them all. Once memory is full each new call
// takes the oldest one's place, so what is lost from memory is always the oldest, and the calls
// kept are in the order they were made.
TEST_F(ServiceLogTest, MemoryKeepsTheLatestCallsInOrderAndTheFileKeepsEveryCall) {
    constexpr std::size_t kKept = ServiceLog::KEPT_CALLS;
    // The counts sit around the point where memory is full: a single call, one short of full,
    // exactly full, one over, and more than twice round, where the oldest call is no longer in the
    // first place filled.
    for (const std::size_t made : {std::size_t{1}, kKept - 1, kKept, kKept + 1, 2 * kKept + 5}) {
        SCOPED_TRACE(made);
        Testing::TempDir folder;
        Engine::Application::SetPersistentDataPath(folder.Path().string());
        ServiceLog::Clear();
        for (std::size_t i = 0; i < made; ++i) {
            // The loop index serves as the level, so each call can be told from the others and its
            // place in the order checked.
            Engine::PublisherAnalyticsSdk::LevelStart(static_cast<std::int32_t>(i), 0);
        }

        const std::vector<ServiceCall> kept = ServiceLog::Calls();
        ASSERT_EQ(kept.size(), std::min(made, kKept));
        // The number of calls lost from memory is also the level of the oldest one kept. With made
        // = kKept + 1, one call is lost and the first kept has level 1; with made = 1 nothing is
        // lost and it is level 0.
        const std::size_t firstKept = made - kept.size();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // Value 0 of a LevelStart record is its level; the attempt comes after it.
            EXPECT_EQ(kept[i].Values.at(0).second, Engine::ServiceValue(std::int64_t(firstKept + i)));
        }
        const auto lines = LinesOf(folder / std::string(ServiceLog::FILE_NAME));
        ASSERT_EQ(lines.size(), made);
        EXPECT_EQ(lines.front()["values"]["level"], 0);
        EXPECT_EQ(lines.back()["values"]["level"], made - 1);
    }
}

// A kept record is written over by calls of other services, with other values: what memory shows is
// each call as it was made, never a mix with the call it replaced.
TEST_F(ServiceLogTest, ACallKeptInPlaceOfAnotherShowsOnlyItsOwnValues) {
    struct Case {
        const char* Name;
        std::function<void()> Make;
        ServiceCall Expected;
    };
    // Each case differs from the filler call below in the number, names or types of its values, so
    // anything left over from the filler breaks the comparison.
    const std::vector<Case> cases = {
        {"a number",
         [] {
             ServiceLog::Record("Vibrator", "vibrate", {{"milliseconds", std::int64_t{40}}});
         },
         {"Vibrator", "vibrate", {{"milliseconds", std::int64_t{40}}}}},
        {"texts and a flag",
         [] {
             ServiceLog::Record("Attribution", "Start",
                                {{"appToken", "abcdefabcdef"},
                                 {"environment", "a text longer than the texts it takes the place of"},
                                 {"allowSuppressLogLevel", false}});
         },
         {"Attribution",
          "Start",
          {{"appToken", std::string("abcdefabcdef")},
           {"environment", std::string("a text longer than the texts it takes the place of")},
           {"allowSuppressLogLevel", false}}}},
        {"no values",
         [] { ServiceLog::Record("PublisherAnalytics", "GameStarted"); },
         {"PublisherAnalytics", "GameStarted", {}}},
        {"a fraction",
         [] {
             ServiceLog::Record("Test", "measure", {{"ratio", 0.25}});
         },
         {"Test", "measure", {{"ratio", 0.25}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ServiceLog::Clear();
        // Every record filled with another call first, then with this one.
        for (std::size_t i = 0; i < ServiceLog::KEPT_CALLS; ++i) {
            // The filler has three values, more than some cases have, and reuses their names with
            // other types: "milliseconds" is a text here and a number in the first case, "ratio" a
            // whole number here and 0.25 in the last.
            ServiceLog::Record("Another service", "another call",
                               {{"milliseconds", "a text"}, {"ratio", std::int64_t{7}}, {"extra", true}});
        }
        // As many calls again as memory keeps, so that every filler record is replaced once.
        for (std::size_t i = 0; i < ServiceLog::KEPT_CALLS; ++i) {
            c.Make();
        }
        const std::vector<ServiceCall> kept = ServiceLog::Calls();
        ASSERT_EQ(kept.size(), ServiceLog::KEPT_CALLS);
        // The oldest and the newest record are compared, the two ends of what memory holds.
        EXPECT_EQ(kept.front(), c.Expected);
        EXPECT_EQ(kept.back(), c.Expected);
    }
}

}  // namespace
