#include <gtest/gtest.h>

#include <fstream>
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
    ServiceLogTest() : _previousFolder(Engine::Application::PersistentDataPath()) { ServiceLog::Clear(); }

  public:
    ~ServiceLogTest() override {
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
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines[2]["service"], "PublisherAnalytics");
    EXPECT_EQ(lines[2]["call"], "LevelStart");
    EXPECT_EQ(lines[2]["values"], nlohmann::json({{"level", 3}, {"attempt", 0}}));
    EXPECT_EQ(lines[4]["values"]["sendInBackground"], true);
    for (const auto& line : lines) {
        EXPECT_TRUE(line["time"].is_string()) << line;
    }
}

TEST_F(ServiceLogTest, ALineSinkGetsTheFilesLinesAndTheLinesOfCallsWithoutAFolder) {
    Testing::TempDir folder;
    std::vector<std::string> sunk;
    ServiceLog::SetLineSink([&sunk](const std::string& line) { sunk.push_back(line); });
    Engine::Application::SetPersistentDataPath(folder.Path().string());
    Engine::PublisherAnalyticsSdk::LevelStart(2, 1);
    Engine::Application::SetPersistentDataPath("");
    Engine::PublisherAnalyticsSdk::LevelComplete(2, 1);
    ServiceLog::SetLineSink({});
    Engine::PublisherAnalyticsSdk::GameStarted();

    ASSERT_EQ(sunk.size(), 2u) << "a call after the sink is taken away goes nowhere else";
    const auto fileLines = LinesOf(folder / std::string(ServiceLog::FILE_NAME));
    ASSERT_EQ(fileLines.size(), 1u);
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
        const std::filesystem::path log = folder / std::string(ServiceLog::FILE_NAME);
        const std::filesystem::path target = elsewhere / "notes.txt";
        if (c.Link) {
            std::ofstream(target) << "{\"the player's own\":true}\n";
            std::filesystem::create_symlink(target, log);
        } else {
            std::filesystem::create_directory(log);
        }
        Engine::Application::SetPersistentDataPath(folder.Path().string());
        ServiceLog::Clear();

        LogCapture captured;
        Engine::PublisherAnalyticsSdk::LevelStart(1, 0);
        Engine::PublisherAnalyticsSdk::LevelComplete(1, 0);
        Engine::PublisherAnalyticsSdk::LevelStart(2, 0);

        EXPECT_EQ(captured.Count(LogLevel::Error, c.Says), 1);
        EXPECT_EQ(captured.Count(LogLevel::Error, "the game plays on"), 1);
        EXPECT_EQ(ServiceLog::Calls().size(), 3u);
        if (c.Link) {
            EXPECT_EQ(LinesOf(target).size(), 1u) << "the file behind the link is left as it was";
        }
    }
}

}  // namespace
