/*
 * Plays whole levels of the game frame by frame and checks what comes of them: events raised,
 * windows opened, houses completed, roads lit and the level kept in the store. A test builds a
 * Harness, loads a level, waits for a junction, swipes, and then steps until an event comes or a
 * frame limit runs out. Houses, units and the input state are read from the shared Models
 * registry, so the helpers make sense only once a game is loaded; map, path, screens and events
 * come from the Harness. Later tests reopen one store for several runs, or play from an edited
 * copy of the assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Store/SqliteKeyValueStore.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/GameHouses.h"
#include "game/Enums/GameEvents.h"
#include "game/Enums/GameParamType.h"
#include "game/Model/GameModel.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/InputModel.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Saves/GameSave.h"
#include "game/Saves/SnapshotTime.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathPoint.h"
#include "game/View/Path/PathView.h"
#include "game/View/Road/RoadView.h"
#include "game/View/UnitView.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/Pool.h"
#include "tests/testing/Harness.h"
#include "tests/testing/TempDir.h"

namespace {

using Game::GameEvents;
using Game::Model::GameState;
using Game::Model::SwipeType;
using Korvel::Model::Models;
using Testing::Harness;

// Enough frames for any of the shipped levels to come to its end.
constexpr int kLevelFrames = 60 * 60;

// Scans the container for the Id in each house's HouseParam. An id that is not registered gives
// nullptr, which the broken level tests use to show that a house was left out. The container is
// fetched anew on each call, so nothing is held over from before a restart.
std::shared_ptr<Game::Model::House::HouseModel> House(int id) {
    for (const auto& house : Models::Get<Game::Model::House::HouseContainer>()->All) {
        if (house->HouseParam().Id == id) {
            return house;
        }
    }
    return nullptr;
}

// Counts the units listed at this moment; after RestartLevel it is 0 at once, before another frame
// is played.
std::size_t UnitCount() {
    return Models::Get<Game::Model::Unit::UnitContainer>()->All.size();
}

// A plain road has a single material on its renderer, so a second one is what marks a road as
// active. The result is 0 when every road is plain.
int ActiveRoads(Harness& game) {
    int active = 0;
    for (const auto& road : game.Map()->Roads()) {
        active += road->MeshRenderer()->Materials().size() > 1 ? 1 : 0;
    }
    return active;
}

Game::Model::GameState InputState() {
    return Models::Get<Game::Model::InputModel>()->GameState();
}

// The save nests JSON in JSON: the value under KEY is an object whose _gameStr field is itself a
// string of JSON, so two parses are needed before _region, the stored level, can be read. The
// checks are EXPECT because ASSERT can only be used in a function that returns void.
std::int32_t StoredLevel(Engine::KeyValueStore& store) {
    nlohmann::ordered_json snapshot;
    nlohmann::ordered_json record;
    std::string error;
    EXPECT_TRUE(Engine::JsonText::Parse(store.GetString(Game::Saves::GameSave::KEY), snapshot, error))
        << error;
    EXPECT_TRUE(Engine::JsonText::Parse(snapshot["_gameStr"].get<std::string>(), record, error)) << error;
    return record["_datas"][0]["_region"].get<std::int32_t>();
}

// The level flow advances the houses it registered, and the house container advances the same
// houses again: every house timer runs at twice real time.
TEST(LevelFlow, EachHouseIsAdvancedTwicePerFrame) {
    Harness game;
    ASSERT_TRUE(game.Load());
    const auto source = House(1);
    ASSERT_NE(source, nullptr);
    // Held by reference so that each read below sees the running timer; source keeps the house
    // alive meanwhile.
    const auto& timer = source->SpawnTimer();
    int measured = 0;
    // Ends after five measured frames or at the frame limit. The count is checked after the loop,
    // because a timer that never ran would otherwise pass without a single comparison.
    for (int frame = 0; frame < kLevelFrames && measured < 5; ++frame) {
        // State and value are both taken before the step. A timer that starts during the step is
        // inactive here, and one that wraps ends below its old value, so the condition further
        // down can drop either.
        const bool active = timer.GetState() == Game::Model::Numbers::Progress::State::Active;
        const double before = timer.CurrentValue();
        game.Step();
        const double after = timer.CurrentValue();
        if (active && after > before) {  // a frame in which the timer neither started nor wrapped
            EXPECT_NEAR(after - before, 2.0 * Harness::kFrameTime, 1e-6);
            ++measured;
        }
    }
    EXPECT_EQ(measured, 5);
}

// Level 1 is won by going forward past the house into the lake.
TEST(LevelFlow, AWonLevelOpensTheCompleteWindowAfterTheDelayAndItsButtonMovesOnAndSaves) {
    Harness game;
    ASSERT_TRUE(game.Load());
    auto model = game.GameModel();
    EXPECT_EQ(game.Screens().HudOpened, 1);
    // Compares the objects and not their values: the HUD must hold the model's own progress, so
    // that it follows every later change.
    EXPECT_EQ(game.Screens().HudProgress, model->LevelProgress());
    EXPECT_TRUE(game.Screens().RestartActive);
    EXPECT_EQ(game.Screens().LevelId, 1);
    ASSERT_NE(game.First(GameEvents::LevelStart), nullptr);
    EXPECT_EQ(game.First(GameEvents::LevelStart)->Numbers, std::vector<std::int32_t>{1});
    EXPECT_EQ(model->LevelProgress()->TargetValue(), 2) << "two goal houses";

    // The swipe is meant for the junction, so the walk up to it has to be played first.
    ASSERT_TRUE(game.WaitForJunction());
    game.Swipe(SwipeType::Forward);
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelComplete) == 1; }, kLevelFrames));
    const int wonAt = game.First(GameEvents::LevelComplete)->Frame;
    EXPECT_EQ(game.First(GameEvents::LevelComplete)->Numbers, std::vector<std::int32_t>{1});
    EXPECT_EQ(InputState(), GameState::WindowOpened);
    EXPECT_FALSE(game.Screens().RestartActive);
    EXPECT_TRUE(House(2)->IsCompleted());
    EXPECT_TRUE(House(3)->IsCompleted());

    // The window waits CompleteLevelDelay seconds of play.
    const float delay = Game::Balance::GameBalance::Instance()->CompleteLevelDelay;
    ASSERT_TRUE(game.StepUntil([&] { return !game.Screens().CompleteOpenedAt.empty(); }, kLevelFrames));
    // Turns the frames between the win and the window into seconds: at 60 frames a second, 90
    // frames would make 1.5. Two frames of tolerance leave room for a delay that does not end
    // exactly on a frame.
    const float waited =
        static_cast<float>(game.Screens().CompleteOpenedAt.front() - wonAt) * Harness::kFrameTime;
    EXPECT_NEAR(waited, delay, 2.0f * Harness::kFrameTime);
    EXPECT_EQ(game.Count(GameEvents::LevelFail), 0);
    // From the win until NextLevel the store and the model differ on purpose: the store already
    // says 2 while the model still plays 1. NextLevel brings the model up to the stored number,
    // which stays 2.
    EXPECT_EQ(StoredLevel(game.Store()), 2) << "the win is kept before the button";
    EXPECT_EQ(model->LevelNumber(), 1) << "the won level is played until the button";
    EXPECT_EQ(game.Screens().LevelId, 1);

    // The window's button.
    model->NextLevel();
    EXPECT_EQ(model->LevelNumber(), 2);
    EXPECT_EQ(StoredLevel(game.Store()), 2);
    EXPECT_EQ(game.Count(GameEvents::LevelStart), 2);
    EXPECT_EQ(game.Screens().LevelId, 2);
    EXPECT_TRUE(game.Screens().RestartActive);
    EXPECT_EQ(InputState(), GameState::Play);
    EXPECT_EQ(model->LevelProgress()->CurrentValue(), 0);
    EXPECT_EQ(model->LevelProgress()->TargetValue(), 3);
    // The model's numbers are checked straight after NextLevel, but the map of the new level only
    // after a frame has been played.
    game.Step();
    EXPECT_EQ(game.Map()->Id(), 2);
    EXPECT_EQ(game.Screens().CompleteOpenedAt.size(), 1u);
}

// On a phone the same level is played with a finger.
TEST(LevelFlow, OnAPhoneATouchSwipeChoosesTheBranch) {
    // The platform flag is shared by the whole process, so it is set before the Harness is built,
    // and the inner block ends the Harness before the flag is set back.
    Engine::Application::SetMobilePlatform(true);
    {
        Harness game;
        ASSERT_TRUE(game.Load());
        ASSERT_TRUE(game.WaitForJunction());
        // Both drags run from (500, 1200) to (500, 1360), straight along y, which counts as the
        // forward swipe that wins level 1. Only the kind of input differs between them.
        const glm::vec2 centre(500.0f, 1200.0f);
        game.Drag(centre, centre + glm::vec2(0.0f, 160.0f));  // the mouse is not read on a phone
        EXPECT_TRUE(game.AtJunction());
        game.TouchDrag(centre, centre + glm::vec2(0.0f, 160.0f));
        EXPECT_FALSE(game.AtJunction());
        ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelComplete) == 1; }, kLevelFrames));
    }
    Engine::Application::SetMobilePlatform(false);
}

TEST(LevelFlow, TheLakeFillingBeforeTheOtherGoalsLosesAndTheFailedWindowOpensAtOnce) {
    Harness game;
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.WaitForJunction());
    // Right leads to house 3, the lake, while house 2 is still unfinished; the forward branch
    // completes both.
    game.Swipe(SwipeType::Right);
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelFail) == 1; }, kLevelFrames));
    EXPECT_EQ(game.First(GameEvents::LevelFail)->Numbers, std::vector<std::int32_t>{1});
    // One comparison checks two things: the window opened a single time, and in the very frame of
    // the event. A win waits for CompleteLevelDelay instead.
    EXPECT_EQ(game.Screens().FailedOpenedAt, std::vector<int>{game.First(GameEvents::LevelFail)->Frame});
    EXPECT_TRUE(House(3)->IsCompleted());
    EXPECT_FALSE(House(2)->IsCompleted());
    EXPECT_FALSE(game.GameModel()->IsLevelProgressCompleted());
    EXPECT_EQ(InputState(), GameState::WindowOpened);

    // Behind the window the level plays on, but it has ended: nothing more is raised or opened.
    game.Step(600);
    EXPECT_EQ(game.Count(GameEvents::LevelFail), 1);
    EXPECT_EQ(game.Count(GameEvents::LevelComplete), 0);
    EXPECT_TRUE(game.Screens().CompleteOpenedAt.empty());
    EXPECT_EQ(game.Screens().FailedOpenedAt.size(), 1u);
}

// Level 3: right runs round the loop and back down the road the units walk up.
TEST(LevelFlow, ALeaderThatRunsIntoItsFollowersLosesAndStopsItsPath) {
    Harness game;
    ASSERT_TRUE(game.LoadAtLevel(3));
    ASSERT_TRUE(game.WaitForJunction());
    // Counted before the swipe, because choosing a branch adds its points to the path. The last
    // check uses the same number to show that a swipe after the end adds nothing.
    const std::size_t elements = game.Path()->PathElements.size();
    game.Swipe(SwipeType::Right);
    EXPECT_EQ(game.Path()->PathElements.size(), elements + 4) << "the loop's four points";
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelFail) == 1; }, kLevelFrames));
    EXPECT_EQ(game.First(GameEvents::LevelFail)->Numbers, std::vector<std::int32_t>{3});
    EXPECT_EQ(game.Path()->PathState(), Game::View::Path::PathState::Stopped);
    EXPECT_FALSE(House(2)->IsCompleted());
    EXPECT_GT(UnitCount(), 1u) << "the followers are still on the road";

    // Swipes are ignored once the level has ended.
    game.Swipe(SwipeType::Left);
    EXPECT_EQ(game.Path()->PathElements.size(), elements + 4);
}

// Level 4 has three goals; the left branch lights the first before the next junction.
TEST(LevelFlow, ARestartFromTheHudRebuildsTheLevelFromItsMap) {
    Harness game;
    ASSERT_TRUE(game.LoadAtLevel(4));
    auto model = game.GameModel();
    ASSERT_TRUE(game.WaitForJunction());
    // Length of the path up to the first junction, before any branch is added. The rebuilt level
    // has to come back to this number, which shows that the points of both chosen branches are
    // gone.
    const std::size_t firstStretch = game.Path()->PathElements.size();
    game.Swipe(SwipeType::Left);
    ASSERT_TRUE(game.WaitForJunction());
    game.Swipe(SwipeType::Right);
    ASSERT_TRUE(game.WaitForJunction());
    EXPECT_GE(model->LevelProgress()->CurrentValue(), 1);
    EXPECT_GT(ActiveRoads(game), 0);
    EXPECT_GT(UnitCount(), 0u);
    // Kept only to compare addresses after the restart; it must not be read through once the map
    // has been replaced.
    const auto* oldMap = game.Map();

    model->RestartLevel();  // the HUD's restart button
    // Everything checked before the next Step is already settled when RestartLevel returns. Map,
    // path and roads are looked at only after a frame has been played.
    EXPECT_EQ(UnitCount(), 0u);
    EXPECT_EQ(model->LevelProgress()->CurrentValue(), 0);
    EXPECT_EQ(model->LevelProgress()->TargetValue(), 3);
    EXPECT_EQ(model->LevelNumber(), 4);
    EXPECT_EQ(InputState(), GameState::Play);
    EXPECT_TRUE(game.Screens().RestartActive);
    EXPECT_EQ(game.Count(GameEvents::LevelStart), 2);
    EXPECT_EQ(StoredLevel(game.Store()), 4) << "a restart saves nothing new";
    game.Step();
    ASSERT_NE(game.Map(), nullptr);
    EXPECT_NE(game.Map(), oldMap);
    EXPECT_EQ(game.Path()->PathElements.size(), firstStretch);
    EXPECT_EQ(ActiveRoads(game), 0) << "roads plain again";
    // A source house, one with ActiveOnStart, counts as completed from the beginning and a goal
    // house does not, so in a fresh level the two flags agree for every house.
    for (const auto& house : Models::Get<Game::Model::House::HouseContainer>()->All) {
        EXPECT_EQ(house->IsCompleted(), house->HouseParam().ActiveOnStart)
            << "house " << house->HouseParam().Id;
    }

    // And the rebuilt level plays to its end as a fresh one would.
    ASSERT_TRUE(game.WaitForJunction());
    // Left and right each lead to a further junction, which has to be reached before the next
    // swipe. After forward there is none to wait for, and the level runs to its end.
    for (SwipeType swipe : {SwipeType::Left, SwipeType::Right, SwipeType::Forward}) {
        game.Swipe(swipe);
        if (swipe != SwipeType::Forward) {
            ASSERT_TRUE(game.WaitForJunction());
        }
    }
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::LevelComplete) == 1; }, kLevelFrames));
    EXPECT_EQ(game.Count(GameEvents::LevelFail), 0);
}

TEST(LevelFlow, ALevelStartsWithAViewForEveryUnitItsSourceWillSendAndARestartMakesNoMore) {
    Harness game;
    ASSERT_TRUE(game.LoadAtLevel(4));
    // Only a house active on start sends units, at most MaxCount of them, so a goal house adds 0
    // to the sum.
    int toSend = 0;
    for (const auto& house : Models::Get<Game::Model::House::HouseContainer>()->All) {
        toSend += house->HouseParam().ActiveOnStart ? house->HouseParam().MaxCount : 0;
    }
    ASSERT_GT(toSend, 0);
    // Adds the parked views to the units on the road, each of which uses one view. With 20 units
    // to send and 5 on the road, 15 views must be parked and the sum stays 20; a view made on
    // demand would push it higher.
    const auto views = [] {
        return Korvel::Pooling::Pool::GetPoolCount<Game::View::UnitView>() + static_cast<int>(UnitCount());
    };
    EXPECT_EQ(views(), toSend);
    ASSERT_TRUE(game.WaitForJunction());
    EXPECT_GT(UnitCount(), 0u);
    EXPECT_EQ(views(), toSend) << "each unit sent took a parked view";
    game.GameModel()->RestartLevel();
    game.Step();
    EXPECT_EQ(views(), toSend) << "the views of the first attempt serve the second";
}

TEST(LevelFlow, ALevelPastTheLastMapPlaysTheLastMapUnderItsOwnNumber) {
    Harness game;
    // The number must stay above MaxLevels. Should the shipped maps ever reach 25, this test would
    // load an ordinary level and needs a higher one.
    ASSERT_TRUE(game.LoadAtLevel(25));
    game.Step();
    const int maxLevels = Game::Balance::GameBalance::Instance()->MaxLevels;
    EXPECT_EQ(game.Map()->Id(), maxLevels);
    EXPECT_EQ(game.First(GameEvents::LevelStart)->Numbers, std::vector<std::int32_t>{25});
    EXPECT_EQ(game.Screens().LevelId, 25);
    int goals = 0;
    for (const auto& row : Game::Balance::GameHouses::Instance()->GetLevel(maxLevels)->houses) {
        // Each house that is not active on start is a goal and adds one to the target.
        goals += row.ActiveOnStart ? 0 : 1;
    }
    EXPECT_EQ(game.GameModel()->LevelProgress()->TargetValue(), goals) << "the goals of the last map";
}

TEST(LevelFlow, PlayTimeIsReportedMinuteByMinute) {
    Harness game;
    ASSERT_TRUE(game.Load());
    // The limit is 7500 frames, at 60 a second 125 seconds: room for the reports at one and two
    // minutes, with five seconds to spare and no third report.
    ASSERT_TRUE(game.StepUntil([&] { return game.Count(GameEvents::Timer) == 2; }, 60 * 125));
    std::vector<std::vector<std::int32_t>> reports;
    for (const auto& event : game.Events()) {
        // The recorded events keep their type as a plain number, so the enum value is converted
        // before comparing.
        if (event.Type == Korvel::Tools::EnumValue(GameEvents::Timer)) {
            reports.push_back(event.Numbers);
        }
    }
    EXPECT_EQ(reports, (std::vector<std::vector<std::int32_t>>{{1, 1}, {2, 1}})) << "minutes played, session";
    EXPECT_EQ(game.Count(GameEvents::Timer24), 0) << "not before an hour has been played";
}

TEST(LevelFlow, AfterAnHourOfPlayEverySessionReportsTheDaysSinceTheFirst) {
    Harness game;
    const std::string first = "01/02/2024 10:00:00";
    // Has to be in the store before Load reads it. The raw strings keep each backslash as written,
    // because the quotes inside _gameStr must stay escaped for the outer JSON to parse. The record
    // holds 3 earlier sessions and 7265.5 seconds of play.
    game.Store().SetString(
        Game::Saves::GameSave::KEY,
        R"({"Version":0,"_gameStr":"{\"_params\":[{\"_sourceValue\":3,\"_value\":3,\"_type\":4,\"_level\":1},)"
        R"({\"_sourceValue\":7265.5,\"_value\":7265.5,\"_type\":3,\"_level\":1}],\"_datas\":[{\"_region\":2}],)"
        R"(\"_firstSessionStartStr\":\")" +
            first + R"(\"}","_timeStr":"01/01/2025 12:00:00","_versionStr":"1"})");
    ASSERT_TRUE(game.Load());
    ASSERT_EQ(game.Count(GameEvents::Timer24), 1);
    // The days grow with the clock, so they are computed here. The other two numbers follow from
    // the snapshot: 7265.5 / 60 is 121.09, reported as 121 whole minutes, and this start raises
    // the session count from 3 to 4.
    const int days = Game::Saves::SnapshotTime::WholeDaysBetween(*Game::Saves::SnapshotTime::Parse(first),
                                                                 std::chrono::system_clock::now());
    EXPECT_EQ(game.First(GameEvents::Timer24)->Numbers, (std::vector<std::int32_t>{days, 121, 4}));
    game.Step(120);
    EXPECT_EQ(game.Count(GameEvents::Timer), 0) << "minutes are reported only through the first hour";
}

// The game's own progress through the real store, over three runs of the game.
TEST(LevelFlow, ProgressSurvivesARestartOfTheGameAndADamagedSnapshotFallsBackToTheBackup) {
    Testing::TempDir folder;
    // Opens the same folder every time, so each run finds what the one before it left. The
    // explicit move is needed because Store is a member of a local object, which a return does not
    // move by itself.
    auto open = [&] {
        auto opening = Engine::SqliteKeyValueStore::Open(folder.Path());
        EXPECT_EQ(opening.Status, Engine::StoreOpenStatus::Opened);
        return std::move(opening.Store);
    };
    {
        // The store is declared before the game and so is destroyed after it, as the Harness works
        // on the store it is given. The end of the block closes both before the next run opens the
        // folder.
        auto store = open();
        Harness game(*store);
        ASSERT_TRUE(game.Load());
        const std::string text = store->GetString(Game::Saves::GameSave::KEY);
        EXPECT_NE(text.find(R"("Version":0)"), std::string::npos);
        EXPECT_NE(text.find(R"("_versionStr":"1")"), std::string::npos);
        EXPECT_EQ(StoredLevel(*store), 1);
        ASSERT_TRUE(game.WaitForJunction());
        game.Swipe(SwipeType::Forward);
        ASSERT_TRUE(game.StepUntil([&] { return !game.Screens().CompleteOpenedAt.empty(); }, kLevelFrames));
        game.GameModel()->NextLevel();
    }
    {
        auto store = open();
        Harness game(*store);
        ASSERT_TRUE(game.Load());
        EXPECT_EQ(game.GameModel()->LevelNumber(), 2);
        EXPECT_EQ(game.GameModel()->GetParam(Game::Enums::GameParamType::SessionN, false)->Value(), 2);
        EXPECT_EQ(game.First(GameEvents::LevelStart)->Numbers, std::vector<std::int32_t>{2});
        // The text breaks off inside the nested string, so it cannot be parsed. It is written
        // after this run has loaded, which leaves it to the next start to meet it, and Save
        // commits it to the store.
        store->SetString(Game::Saves::GameSave::KEY, "{\"Version\":0,\"_gameStr\":\"{\\\"_datas\\\":[");
        ASSERT_TRUE(store->Save());
    }
    {
        // Has to exist before the load, because the message about the backup is logged while
        // loading.
        Engine::LogCapture log;
        auto store = open();
        Harness game(*store);
        ASSERT_TRUE(game.Load());
        EXPECT_EQ(game.GameModel()->LevelNumber(), 2) << "the backup kept level 2";
        EXPECT_TRUE(store->Has(Game::Saves::GameSave::KEY_DAMAGED));
        EXPECT_TRUE(log.Contains("the game goes on from the backup"));
    }
}

// A player who wins and closes the game on the level-complete window, before its button.
TEST(LevelFlow, AGameClosedOnTheCompleteWindowStartsAtTheNextLevel) {
    Testing::TempDir folder;
    auto open = [&] {
        auto opening = Engine::SqliteKeyValueStore::Open(folder.Path());
        EXPECT_EQ(opening.Status, Engine::StoreOpenStatus::Opened);
        return std::move(opening.Store);
    };
    {
        auto store = open();
        Harness game(*store);
        ASSERT_TRUE(game.Load());
        ASSERT_TRUE(game.WaitForJunction());
        game.Swipe(SwipeType::Forward);
        // The run ends here without NextLevel, so only the save made at the win can bring the
        // second run to level 2.
        ASSERT_TRUE(game.StepUntil([&] { return !game.Screens().CompleteOpenedAt.empty(); }, kLevelFrames));
    }
    {
        auto store = open();
        Harness game(*store);
        ASSERT_TRUE(game.Load());
        EXPECT_EQ(game.GameModel()->LevelNumber(), 2);
        EXPECT_EQ(game.First(GameEvents::LevelStart)->Numbers, std::vector<std::int32_t>{2});
        EXPECT_EQ(game.Screens().LevelId, 2);
    }
}

// Broken levels: a clear error naming the level and what is wrong, and a game that keeps running.
class BrokenLevel : public ::testing::Test {
  protected:
    // Every test works on its own copy of the project's assets, so an edit never reaches the
    // shipped files or another test. Edits come before the Harness is built on Assets(), so that
    // the game loads the changed files.
    void SetUp() override {
        std::filesystem::copy(Harness::ProjectAssets(), _assets.Path(),
                              std::filesystem::copy_options::recursive);
    }
    // Replaces every `from` in the file with `to`.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        // The whole file is read, changed in memory and written back. The text in `from` must not
        // be empty, or the search would find a match forever.
        const auto path = _assets / file;
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        std::string edited = text.str();
        // The search goes on behind the inserted text, so a replacement that itself contains
        // `from` is not replaced again.
        for (std::size_t at = edited.find(from); at != std::string::npos;
             at = edited.find(from, at + to.size())) {
            edited.replace(at, from.size(), to);
        }
        // Should the spacing or field order of the shipped file change, the pattern would match
        // nothing and the test would play unbroken assets. A failure here leaves Edit before the
        // file is written.
        ASSERT_NE(edited, text.str()) << "the edit must change " << file;
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a game opens the file.
        std::ofstream(path, std::ios::trunc) << edited;
    }
    const std::filesystem::path& Assets() const { return _assets.Path(); }

  private:
    // Belongs to the fixture, so it outlives the Harness in the test body that reads from it.
    Testing::TempDir _assets;
};

TEST_F(BrokenLevel, AMapWithoutATemplateIsReportedAndTheGameRunsOn) {
    std::filesystem::remove(Assets() / "Maps" / "loc-1.json");
    Engine::LogCapture log;
    Harness game(Assets());
    ASSERT_TRUE(game.Load());
    game.Step(120);
    EXPECT_TRUE(log.Contains("Maps/loc-1")) << "names the map";
    EXPECT_TRUE(log.Contains("Level 1 has no map to play on"));
    // The start is still reported once, even though there is no map to play.
    EXPECT_EQ(game.Count(GameEvents::LevelStart), 1);
}

TEST_F(BrokenLevel, AHouseViewWithoutARowIsReportedAndTheHousesAfterItAreLeftOut) {
    // The brace and the comma hold the pattern to rows whose Id is exactly 2, so 12 or 20 would
    // not match. House view 2 then finds no row under its id.
    Edit("GameHouses.json", R"({"Id":2,)", R"({"Id":9,)");
    Engine::LogCapture log;
    Harness game(Assets());
    ASSERT_TRUE(game.Load());
    game.Step(120);
    EXPECT_TRUE(
        log.Contains(R"(There is no such ID: searching for "2" (level 1, map id 1, house view 'House 2'))"));
    EXPECT_NE(House(1), nullptr);
    EXPECT_EQ(House(2), nullptr);
    // House 3 still has its row, but it comes after the failing view and is left out with it.
    EXPECT_EQ(House(3), nullptr);
}

TEST_F(BrokenLevel, ALevelWithoutGoalsIsWonAsItStarts) {
    // With every house active on start no goal is left, so there is nothing to complete.
    Edit("GameHouses.json", R"("ActiveOnStart":false)", R"("ActiveOnStart":true)");
    Harness game(Assets());
    ASSERT_TRUE(game.Load());
    ASSERT_NE(game.First(GameEvents::LevelComplete), nullptr);
    // Won inside its own start: the complete report comes before the start report.
    EXPECT_LT(&*game.First(GameEvents::LevelComplete) - &game.Events().front(),
              &*game.First(GameEvents::LevelStart) - &game.Events().front());
    // An ordinary win leaves the input at WindowOpened; here it is Play after the load, and the
    // complete window still opens within the 120 frames that follow.
    EXPECT_EQ(InputState(), GameState::Play);
    ASSERT_TRUE(game.StepUntil([&] { return !game.Screens().CompleteOpenedAt.empty(); }, 120));
}

}  // namespace
