/*
 * Raises game events on the real bus and checks where each one ends up: as a named line in the
 * debug log, as a call to a service, as an error, or nowhere. The service log is static, so the
 * fixture empties it before and after each test, and Start moves the start-up calls aside to leave
 * only what the events cause. The token tests build on that fixture with an assets folder of their
 * own and read the token back from the start-up calls. A last test checks store links without any
 * model.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Analytics/ServiceLog.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "game/Ad/AdType.h"
#include "game/Analytics/AnalyticsModel.h"
#include "game/Enums/GameEvents.h"
#include "game/GameTypes.h"
#include "game/Model/VibratorModel.h"
#include "game/ServiceSettings.h"
#include "korvel/Tools/AppEventsProvider.h"
#include "tests/testing/ScopedVariable.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::ServiceCall;
using Engine::ServiceLog;
using Game::GameEvents;
using Game::Ad::AdType;
using Korvel::Tools::AppEventArg;
using Korvel::Tools::AppEventsProvider;
using Korvel::Tools::EnumValue;
using Testing::ScopedVariable;

// An enum of some other part of the game, to show that only GameEvents values are named.
enum class OtherEvents : std::int32_t { LevelStart = 8 };

}  // namespace

// A specialisation has to stand in a namespace that encloses the original template, so the unnamed
// namespace is closed for it and opened again below.
template <>
struct Engine::EnumInfo<OtherEvents> {
    static constexpr std::string_view Name = "OtherEvents";
    static constexpr std::array Entries = {EnumEntry{OtherEvents::LevelStart, "LevelStart"}};
};

namespace {

// Both numbers are spelled as 64-bit integers because the recorded values keep their type: a call
// compares equal only if type and value both match.
ServiceCall Publisher(std::string call, std::int64_t level) {
    return {"PublisherAnalytics", std::move(call), {{"level", level}, {"attempt", std::int64_t{0}}}};
}

// Makes a real string of a literal, so that the value is held as std::string, the type
// StartedToken also reads back.
std::string Text(const char* text) {
    return text;
}

// The analytics model on the real event bus, with the outside services' stand-ins recording.
class AnalyticsRoutingTest : public ::testing::Test {
  protected:
    AnalyticsRoutingTest() {
        Game::RegisterTypes();
        ServiceLog::Clear();
    }

  public:
    ~AnalyticsRoutingTest() override {
        // The model goes first: once it is gone it can't add calls after the log has been emptied.
        _model.reset();
        ServiceLog::Clear();
    }

  protected:
    // Starts the model; the start-up calls are left out of what the tests read afterwards.
    void Start() {
        // Start may run more than once in a test. The assignment releases the previous model
        // before the new one is started, so two never listen at once.
        _model = std::make_shared<Game::Analytics::AnalyticsModel>();
        _model->Start();
        // The calls are copied out before the log is cleared; the other order would lose them.
        _startCalls = ServiceLog::Calls();
        ServiceLog::Clear();
    }

    std::shared_ptr<Game::Analytics::AnalyticsModel> _model;
    std::vector<ServiceCall> _startCalls;
};

TEST_F(AnalyticsRoutingTest, StartingInitialisesGameAnalyticsThenThePublisherThenAttribution) {
    Start();
    // Lists compare in order, so this fixes the sequence of the services as well as the order of
    // the attribution values, which StartedToken relies on.
    const std::vector<ServiceCall> expected = {
        {"GameAnalytics", "Initialize", {}},
        {"PublisherAnalytics", "GameStarted", {}},
        {"Attribution",
         "Start",
         {{"appToken", Text("w8fkd2nbh0ry")},
          {"environment", Text("production")},
          {"allowSuppressLogLevel", true},
          {"logLevel", Text("info")},
          {"sendInBackground", true}}},
    };
    EXPECT_EQ(_startCalls, expected);
}

// Name labels the trace, and in the test of missing arguments it is also the text looked for in
// the error message, so there it has to be the event's own name.
struct Route {
    const char* Name;
    EnumValue Type;
    std::vector<AppEventArg> Parameters;
    std::vector<ServiceCall> Calls;
};

// A named event is built with its parameters in the routing table's order, and stays on the device:
// the developer sees it in the debug log, the outside services hear nothing of it.
TEST_F(AnalyticsRoutingTest, NamedEventsAreBuiltInTheirRowsOrderAndNoServiceHearsOfThem) {
    // The tail shared by the three advert rows. The "None" in it is the name of the advert type
    // passed as an argument.
    const char* const advert = R"("ad_type"="rewarded" "placement"="None" "result"=true "connection"=true)";
    struct Named {
        const char* Name;
        EnumValue Type;
        std::vector<AppEventArg> Parameters;
        // Compared with the whole message, so quotes, spacing and order all count.
        std::string Line;  // the debug log's line, or empty for no named event
    };
    // PlayTime needs a number: without one, or with the text "75", no line is written. It prints
    // that number bare, while Timer and the rows after it print theirs as quoted text. Two Timer24
    // keys end in a space, which is part of the expected line. Zero stars is a rating like any
    // other, not a missing one.
    const std::vector<Named> events = {
        {"PlayTime",
         GameEvents::PlayTime,
         {75},
         R"(Analytics event "PlayTime" "firstSession"=false "time"=75)"},
        {"PlayTime without its number", GameEvents::PlayTime, {}, ""},
        {"PlayTime with a text", GameEvents::PlayTime, {Text("75")}, ""},
        {"Timer", GameEvents::Timer, {3, 2}, R"(Analytics event "Timer" "time"="3" "session"="2")"},
        {"Timer24",
         GameEvents::Timer24,
         {1, 90, 7},
         R"(Analytics event "Timer24" "24h_count "="1" "24h_time"="90" "24h_sessions "="7")"},
        {"VideoAdError",
         GameEvents::VideoAdError,
         {Text("Load"), 3, AdType::None},
         std::string(R"(Analytics event "video_ads_available" )") + advert},
        {"VideoAdStarted",
         GameEvents::VideoAdStarted,
         {AdType::None, 0},
         std::string(R"(Analytics event "video_ads_started" )") + advert},
        {"VideoAdShowed",
         GameEvents::VideoAdShowed,
         {AdType::None},
         std::string(R"(Analytics event "video_ads_watch" )") + advert},
        {"Rate_us 0", GameEvents::Rate_us, {0}, R"(Analytics event "RateGame" "Stars"="0")"},
        {"Rate_us 5", GameEvents::Rate_us, {5}, R"(Analytics event "RateGame" "Stars"="5")"},
        {"None", GameEvents::None, {}, ""},
        {"another enum's value", OtherEvents::LevelStart, {4}, ""},
    };
    Start();
    for (const Named& event : events) {
        SCOPED_TRACE(event.Name);
        ServiceLog::Clear();
        // A new capture for each event, so a line can't be credited to the event after it.
        LogCapture log;
        AppEventsProvider::TriggerEvent(event.Type, event.Parameters);
        std::vector<std::string> lines;
        for (const Engine::LogEntry& entry : log.Entries()) {
            // Other messages may be logged along the way; only debug lines with this prefix are
            // named events.
            if (entry.Level == LogLevel::Debug && entry.Message.starts_with("Analytics event")) {
                lines.push_back(entry.Message);
            }
        }
        // Comparing lists also catches a line written twice, which a plain search would miss.
        EXPECT_EQ(lines,
                  event.Line.empty() ? std::vector<std::string>{} : std::vector<std::string>{event.Line});
        EXPECT_TRUE(ServiceLog::Calls().empty());
    }
}

TEST_F(AnalyticsRoutingTest, OnlyTheLevelsAreReportedToThePublisherAndTheyHaveNoNamedEvent) {
    // A failed level 4 arrives as the same call as a completed level 4, so the publisher can't
    // tell the two apart.
    const std::vector<Route> routes = {
        {"LevelStart", GameEvents::LevelStart, {4}, {Publisher("LevelStart", 4)}},
        {"LevelComplete", GameEvents::LevelComplete, {4}, {Publisher("LevelComplete", 4)}},
        {"LevelFail is reported as a completion",
         GameEvents::LevelFail,
         {4},
         {Publisher("LevelComplete", 4)}},
    };
    Start();
    for (const Route& route : routes) {
        SCOPED_TRACE(route.Name);
        ServiceLog::Clear();
        LogCapture log;
        AppEventsProvider::TriggerEvent(route.Type, route.Parameters);
        // The exact list is checked, so an extra call to another service would fail here as well.
        EXPECT_EQ(ServiceLog::Calls(), route.Calls);
        EXPECT_FALSE(log.Contains("Analytics event"));
    }
}

TEST_F(AnalyticsRoutingTest, AnEventWithoutTheArgumentsItsRowNeedsIsReportedAndGoesNoFurther) {
    Start();
    // Each row falls short in its own way: Timer has one number of two, Timer24 two of three,
    // VideoAdShowed a plain 0 where an advert type is needed, LevelStart a text for a number, and
    // Rate_us and LevelFail nothing at all.
    const std::vector<Route> routes = {
        {"Timer", GameEvents::Timer, {3}, {}},
        {"Timer24", GameEvents::Timer24, {1, 2}, {}},
        {"Rate_us", GameEvents::Rate_us, {}, {}},
        {"VideoAdShowed", GameEvents::VideoAdShowed, {0}, {}},
        {"LevelStart", GameEvents::LevelStart, {Text("1")}, {}},
        {"LevelFail", GameEvents::LevelFail, {}, {}},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.Name);
        LogCapture log;
        AppEventsProvider::TriggerEvent(route.Type, route.Parameters);
        // The service log isn't cleared between rows; since it has to stay empty throughout, a
        // stray call would fail its own row and those after it.
        EXPECT_TRUE(ServiceLog::Calls().empty());
        EXPECT_EQ(log.Count(LogLevel::Error, route.Name), 1);
    }
}

TEST_F(AnalyticsRoutingTest, TheVibratorsCallsAreLoggedWithTheServicesCalls) {
    // The vibrator keeps a static list of its own besides the service log, so that has to be
    // emptied separately. No analytics model is started here, which leaves the service log with
    // this one call.
    Game::Model::VibratorModel::ClearCalls();
    Game::Model::VibratorModel::Vibrate(40);
    EXPECT_EQ(ServiceLog::Calls(),
              (std::vector<ServiceCall>{{"Vibrator", "vibrate", {{"milliseconds", std::int64_t{40}}}}}));
    EXPECT_EQ(Game::Model::VibratorModel::Calls().size(), 1u);
}

TEST_F(AnalyticsRoutingTest, AModelThatIsGoneNoLongerListens) {
    Start();
    // Drops the fixture's pointer, after which the bus may neither keep the model alive nor call
    // it. A subscription left behind would make the next event reach a model that is gone.
    _model.reset();
    AppEventsProvider::TriggerEvent(GameEvents::LevelStart, {1});
    EXPECT_TRUE(ServiceLog::Calls().empty());
}

// The attribution token: the environment's value, else the settings asset's, else the default;
// a malformed one is reported and skipped.
class AttributionTokenTest : public AnalyticsRoutingTest {
  protected:
    AttributionTokenTest() : _previousAssets(Engine::Application::AssetsPath()) {
        // Assets loaded from another folder have to be dropped before the path changes, or
        // settings loaded earlier could be used instead of the ones written here.
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_assets.Path().string());
    }

  public:
    // Does the same in reverse while _assets still exists, since members are destroyed only after
    // this body. The base class then lets go of the model.
    ~AttributionTokenTest() override {
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }

  protected:
    void WriteSettings(const std::string& token) const {
        // The stream is a temporary, so the file is closed and complete when the statement ends. A
        // later call replaces the content. The token goes into the JSON unescaped, so it mustn't
        // hold quotes or backslashes.
        std::ofstream(_assets / "ServiceSettings.json")
            << R"({"$type": "ServiceSettings", "_attributionAppToken": ")" + token + R"("})";
    }
    std::string StartedToken() {
        Start();
        // Attribution is the third start-up call and the token its first value. If that order or
        // type changes, at or get throws and the test fails instead of reading some other value.
        return std::get<std::string>(_startCalls.at(2).Values.at(0).second);
    }

    Testing::TempDir _assets;
    std::string _previousAssets;
};

TEST_F(AttributionTokenTest, TheEnvironmentOverridesTheSettingsAsset) {
    WriteSettings("aaaabbbbcccc");
    EXPECT_EQ(StartedToken(), "aaaabbbbcccc");
    // Set only after the first start. The second one builds a new model, which has to read the
    // variable afresh.
    ScopedVariable token(Game::ServiceSettings::ATTRIBUTION_APP_TOKEN_VARIABLE, "0123456789ab");
    EXPECT_EQ(StartedToken(), "0123456789ab");
}

TEST_F(AttributionTokenTest, AMalformedTokenIsReportedAndTheNextSourceIsUsed) {
    WriteSettings("aaaabbbbcccc");
    {
        // Kept in an inner block so that the variable is out of play for the loop below, where the
        // settings asset has to be the first source.
        ScopedVariable token(Game::ServiceSettings::ATTRIBUTION_APP_TOKEN_VARIABLE, "Not A Token!");
        LogCapture log;
        EXPECT_EQ(StartedToken(), "aaaabbbbcccc");
        EXPECT_EQ(log.Count(LogLevel::Error, "LAMPLIGHT_ATTRIBUTION_APP_TOKEN is not 12 lowercase letters"),
                  1);
    }
    // Each breaks the format in one respect: 5 characters, capitals, 13 characters, and 12
    // characters with hyphens among them.
    for (const std::string bad : {"short", "UPPERCASE123", "aaaabbbbccccd", "aaaa-bbb-ccc"}) {
        SCOPED_TRACE(bad);
        // Without this the settings loaded by the previous start could be used again and the new
        // file never read.
        Engine::Resources::UnloadAll();
        WriteSettings(bad);
        LogCapture log;
        // With no variable and a bad asset, only the built-in default is left.
        EXPECT_EQ(StartedToken(), "w8fkd2nbh0ry");
        EXPECT_EQ(log.Count(LogLevel::Error, "_attributionAppToken is not 12 lowercase letters"), 1);
    }
}

TEST_F(AttributionTokenTest, WithoutTheSettingsAssetTheDefaultIsUsed) {
    LogCapture log;
    EXPECT_EQ(StartedToken(), "w8fkd2nbh0ry");
    // At least one, since this test doesn't fix how many messages a missing asset causes.
    EXPECT_GE(log.Count(LogLevel::Error, "ServiceSettings"), 1) << "the missing asset is reported";
}

TEST(ServiceSettingsTest, AStoreLinkIsOneHttpsAddress) {
    EXPECT_TRUE(Game::ServiceSettings::IsValidStoreUrl(Game::ServiceSettings::DEFAULT_STORE_URL));
    // A query and percent escapes are allowed; the raw characters they stand for, such as a space,
    // are refused below.
    EXPECT_TRUE(Game::ServiceSettings::IsValidStoreUrl("https://example.com/app?id=1&x=%20"));
    // The rejected links lack a host, use another scheme, or contain a space, quote, line break,
    // angle bracket or backslash.
    for (const char* bad :
         {"", "https://", "http://example.com", "file:///etc/passwd", "https://a b", "https://a\"b",
          "https://a\nb", "javascript:alert(1)", "https://a<b>", "https://a\\b"}) {
        EXPECT_FALSE(Game::ServiceSettings::IsValidStoreUrl(bad)) << bad;
    }
    // Every character here is allowed, so only the length, 8 + 2050 = 2058, can be the reason for
    // refusal.
    EXPECT_FALSE(Game::ServiceSettings::IsValidStoreUrl("https://" + std::string(2050, 'a')));
}

}  // namespace
