/*
 * Checks how the balance assets are looked up, copied and repaired on load. The first tests build
 * GameBalance and HouseParam in memory, while the BalanceAssetsTest ones write JSON to a temporary
 * assets folder and read it back through Instance(). Instance() loads an asset once and then hands
 * out the same object, so a test that writes the file again has to call Resources::UnloadAll()
 * before it. LogCapture is created before Instance(), because the errors under test are logged
 * during the load. ShippedAssetsTest runs the same loaders over the real assets instead.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/GameHouses.h"
#include "game/Balance/HouseParam.h"
#include "tests/game/BalanceAssets.h"

namespace Game::Balance {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Enums::GameParamType;
using Model::House::HouseType;

// Only Type and LevelCap vary, since those are what IsLevelCap is tested on; K2 keeps its
// constructed value.
Progression Row(GameParamType type, std::int32_t levelCap) {
    Progression row;
    row.Type = type;
    row.Base = 1.0f;
    row.K1 = 1.0f;
    row.LevelCap = levelCap;
    return row;
}

// Soft has two rows, with caps 3 and 10. Level 3 must already count as capped, which holds only if
// the first row decides; with the second row it would still be below the cap.
TEST(GameBalance, IsLevelCapComparesWithTheFirstRowOfTheType) {
    GameBalance balance;
    balance.Progressions = {Row(GameParamType::Soft, 3), Row(GameParamType::Soft, 10),
                            Row(GameParamType::Timer, 0)};
    struct Case {
        GameParamType Type;
        std::int32_t Level;
        bool Capped;
    };
    // Capped means level >= cap, so a cap of 0 makes level 0 capped and leaves -1 uncapped. This
    // differs from Progression::GetValue, where a cap of 0 limits nothing.
    const std::vector<Case> cases = {
        {GameParamType::Soft, 2, false},
        {GameParamType::Soft, 3, true},
        {GameParamType::Soft, 4, true},
        {GameParamType::Timer, 0, true},
        {GameParamType::Timer, -1, false},
        // No row: every level from 0 on counts as capped.
        {GameParamType::SessionN, 0, true},
        {GameParamType::SessionN, 1000, true},
        {GameParamType::SessionN, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(balance.IsLevelCap(c.Type, c.Level), c.Capped)
            << Engine::EnumToString(c.Type) << " at level " << c.Level;
    }
}

// With two rows for Simple the first one wins, so a later duplicate has no effect on the lookup.
TEST(GameBalance, AHouseTypeWithoutAVisualRowHasNoMaterials) {
    GameBalance balance;
    balance.HouseVisuals = {{HouseType::Simple, "Materials/A", "Materials/AWindow"},
                            {HouseType::Simple, "Materials/B", "Materials/BWindow"}};
    EXPECT_EQ(balance.GetHouseVisual(HouseType::Simple).Building, "Materials/A");
    // A type without a row still yields a HouseVisual, so callers find out from the empty material
    // names and not from a null.
    const HouseVisual& missing = balance.GetHouseVisual(HouseType::Energy);
    EXPECT_TRUE(missing.Building.empty());
    EXPECT_TRUE(missing.Window.empty());
}

// The counts 9 and 7 differ from the 10 that a row gets when it leaves them out, so a field that
// CopyOf stopped copying would show up here. A new HouseParam field needs a line in both halves of
// this test.
TEST(HouseParam, TheHouseCopyLeavesOutOnlyTheSpawnDelay) {
    HouseParam row;
    row.Id = 4;
    row.ActiveOnStart = true;
    row.TargetHouse = true;
    row.TimeToGenerate = 1.5f;
    row.SpawnDelay = 0.75f;
    row.TargeCount = 2;
    row.MaxCount = 9;
    row.StartCount = 7;
    row.HouseType = HouseType::Environment;

    const HouseParam copy = HouseParam::CopyOf(row);
    EXPECT_EQ(copy.Id, 4);
    EXPECT_TRUE(copy.ActiveOnStart);
    EXPECT_TRUE(copy.TargetHouse);
    EXPECT_EQ(copy.TimeToGenerate, 1.5f);
    // 0.75 went in and 0 comes out: the delay is cleared, not carried over.
    EXPECT_EQ(copy.SpawnDelay, 0.0f);
    EXPECT_EQ(copy.TargeCount, 2);
    EXPECT_EQ(copy.MaxCount, 9);
    EXPECT_EQ(copy.StartCount, 7);
    EXPECT_EQ(copy.HouseType, HouseType::Environment);

    // A level copied as a whole keeps its rows whole.
    LevelParam level;
    level.houses.push_back(row);
    // An ordinary copy of the level does not go through CopyOf's rule, so the 0.75 survives.
    const LevelParam levelCopy = level;
    EXPECT_EQ(levelCopy.houses[0].SpawnDelay, 0.75f);
}

// Gives the shared fixture its own suite name. Each test starts with an empty assets folder and
// nothing loaded, so the tests do not depend on their order.
class BalanceAssetsTest : public Testing::BalanceAssets {};

TEST_F(BalanceAssetsTest, FieldsMissingFromTheFileKeepTheirConstructedValues) {
    // Enums are written as numbers: HouseType 2 is read as Energy. The key "Unknown" matches no
    // field and must be ignored without an error.
    WriteAsset("GameBalance",
               R"({"UnitSpeed": 5.5, "HouseVisuals": [{"HouseType": 2, "Building": "Materials/E"}],
        "Progressions": [{"Type": 1, "Base": 10, "K1": 1, "K2": 5}], "Unknown": 3})");
    // The expected values come from a constructed object and not from literals, so changing a
    // default in GameBalance does not break this test.
    const GameBalance defaults;
    LogCapture log;
    GameBalance* balance = GameBalance::Instance();
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(balance->UnitSpeed, 5.5f);
    EXPECT_EQ(balance->EnergyUnitSpeed, defaults.EnergyUnitSpeed);
    EXPECT_EQ(balance->MaxHouseLevel, defaults.MaxHouseLevel);
    EXPECT_EQ(balance->GrowDelta, defaults.GrowDelta);
    EXPECT_EQ(balance->CompleteLevelDelay, defaults.CompleteLevelDelay);
    EXPECT_EQ(balance->ActiveRoad, defaults.ActiveRoad);
    ASSERT_EQ(balance->HouseVisuals.size(), 1u);
    EXPECT_EQ(balance->HouseVisuals[0].HouseType, HouseType::Energy);
    // Rows inside a list follow the same rule as the asset itself: Window and LevelCap are absent
    // from the JSON and keep their constructed values.
    EXPECT_TRUE(balance->HouseVisuals[0].Window.empty());
    ASSERT_EQ(balance->Progressions.size(), 1u);
    EXPECT_EQ(balance->Progressions[0].K2, 5.0f);
    EXPECT_EQ(balance->Progressions[0].LevelCap, 0);
    EXPECT_EQ(GameBalance::Instance(), balance) << "loaded once";
}

TEST_F(BalanceAssetsTest, ALevelCountTheGameCannotDivideByIsHeldAtOne) {
    // GrowDelta is valid and must survive, which shows that a bad field is replaced on its own and
    // does not discard the rest of the file.
    WriteAsset("GameBalance", R"({"MaxLevels": 0, "MaxHouseLevel": -2, "GrowDelta": 0.5})");
    LogCapture log;
    GameBalance* balance = GameBalance::Instance();
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->MaxLevels, 1);
    EXPECT_EQ(balance->MaxHouseLevel, 1);
    EXPECT_EQ(balance->GrowDelta, 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Error, "MaxLevels is 0"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "MaxHouseLevel is -2"), 1);
}

// Values with which no level can be won or lost, and counts that would make a level build more
// units than any device holds: each is reported once, naming the file and the field, and replaced.
TEST_F(BalanceAssetsTest, SpeedsThatLeaveUnitsStandingAreReportedAndGivenTheirDefault) {
    // Errors holds a piece of each expected message. An empty list means the values must be
    // accepted silently.
    struct Case {
        std::string Fields;
        float UnitSpeed;
        float EnergyUnitSpeed;
        std::vector<std::string> Errors;
    };
    // The bound is strictly above 0 with no lower limit beyond that, so 1e-30 is kept as it is. In
    // the first case EnergyUnitSpeed is absent and takes its default without an error. The second
    // case spells the defaults out as 2 and 3, which pins the constants themselves.
    const std::vector<Case> cases = {
        {R"("UnitSpeed": 0)",
         GameBalance::DefaultUnitSpeed,
         GameBalance::DefaultEnergyUnitSpeed,
         {"UnitSpeed is 0, it must be above 0; the game uses 2"}},
        {R"("UnitSpeed": -1.5, "EnergyUnitSpeed": -3)",
         2.0f,
         3.0f,
         {"UnitSpeed is -1.5", "EnergyUnitSpeed is -3, it must be above 0; the game uses 3"}},
        {R"("UnitSpeed": 1e-30, "EnergyUnitSpeed": 0.5)", 1e-30f, 0.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fields);
        // SetUp runs once for the whole loop, so without this Instance() would return the object
        // loaded for the previous case.
        Engine::Resources::UnloadAll();
        WriteAsset("GameBalance", "{" + c.Fields + "}");
        LogCapture log;
        GameBalance* balance = GameBalance::Instance();
        ASSERT_NE(balance, nullptr);
        EXPECT_EQ(balance->UnitSpeed, c.UnitSpeed);
        EXPECT_EQ(balance->EnergyUnitSpeed, c.EnergyUnitSpeed);
        // The total and the count of messages naming the asset must both equal the expected
        // number. Together with the loop below this rules out extra errors as well as errors that
        // do not say which asset they concern.
        EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(c.Errors.size()));
        EXPECT_EQ(log.Count(LogLevel::Error, "Asset 'GameBalance'"), static_cast<int>(c.Errors.size()));
        for (const std::string& error : c.Errors) {
            EXPECT_EQ(log.Count(LogLevel::Error, error), 1) << error;
        }
    }
}

TEST_F(BalanceAssetsTest, HouseCountsThatMakeALevelUnplayableOrUnboundedAreReportedAndReplaced) {
    struct Case {
        const char* Name;
        std::string Houses;               // the rows of level 1
        std::vector<std::int32_t> Start;  // StartCount of each row as the game uses it
        std::vector<std::int32_t> Max;    // MaxCount of each row as the game uses it
        std::vector<std::string> Errors;
    };
    // Four sources, each exactly at the limit of 10000 for one source, ask for 40000 units
    // together, so only the limit of 20000 for the whole level can be what they exceed.
    std::string manySources;
    for (int id = 1; id <= 4; ++id) {
        // The doubled braces are how fmt writes a literal brace; the first placeholder is the
        // comma between rows, left empty for the first one.
        manySources += fmt::format(R"({}{{"Id": {}, "ActiveOnStart": true, "StartCount": 10000}})",
                                   id == 1 ? "" : ",", id);
    }
    // A source count below 1 becomes the default 10, while one that is too large is cut to 10000.
    // The cut comes before the sum for the level: the two huge sources end at 10000 each, exactly
    // 20000, and cause no further error. In the last case the first two rows use up the 20000, and
    // the others get 1 and not 0, because a source needs a unit to send.
    const std::vector<Case> cases = {
        {"a playable level",
         R"({"Id": 1, "ActiveOnStart": true, "StartCount": 10000}, {"Id": 2, "MaxCount": 1})",
         {10000, HouseParam::DefaultStartCount},
         {10, 1},
         {}},
        {"a source that leaves its count out", R"({"Id": 1, "ActiveOnStart": true})", {10}, {10}, {}},
        {"a source with nothing to send",
         R"({"Id": 1, "ActiveOnStart": true, "StartCount": 0}, {"Id": 2, "ActiveOnStart": true, "StartCount": -4})",
         {10, 10},
         {10, 10},
         {"houses[0] (house 1): StartCount is 0, a source needs at least 1 unit to send; the game uses 10",
          "houses[1] (house 2): StartCount is -4"}},
        {"goals that can never complete",
         R"({"Id": 1, "MaxCount": 0}, {"Id": 2, "MaxCount": -7})",
         {10, 10},
         {10, 10},
         {"houses[0] (house 1): MaxCount is 0, it must be at least 1; the game uses 10",
          "houses[1] (house 2): MaxCount is -7"}},
        {"sources of more units than a scene holds",
         R"({"Id": 1, "ActiveOnStart": true, "StartCount": 2000000000}, {"Id": 2, "ActiveOnStart": true, "StartCount": 2147483647})",
         {10000, 10000},
         {10, 10},
         {"house 1): StartCount is 2000000000, a source sends at most 10000 units; the game uses 10000",
          "house 2): StartCount is 2147483647"}},
        {"more sources than a level may have units for",
         manySources,
         {10000, 10000, 1, 1},
         std::vector<std::int32_t>(4, 10),
         {"houses[2] (house 3): StartCount is 10000, past the 20000 units all sources of a level may send; "
          "the "
          "game uses 1",
          "houses[3] (house 4): StartCount is 10000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Resources::UnloadAll();
        // The rows under test sit in the second level, so messages say Levels[1], counted from
        // zero, while GetLevel takes 2, counted from one. The first level has no houses at all,
        // which must not be reported.
        WriteAsset("GameHouses",
                   R"({"Levels": [{"LevelID": 1}, {"LevelID": 2, "houses": [)" + c.Houses + "]}]}");
        LogCapture log;
        GameHouses* houses = GameHouses::Instance();
        ASSERT_NE(houses, nullptr);
        const std::vector<HouseParam>& rows = houses->GetLevel(2)->houses;
        // Stops here on a mismatch, because the loop below indexes the expected lists by row.
        ASSERT_EQ(rows.size(), c.Start.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].StartCount, c.Start[i]) << "row " << i;
            EXPECT_EQ(rows[i].MaxCount, c.Max[i]) << "row " << i;
        }
        EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(c.Errors.size()));
        EXPECT_EQ(log.Count(LogLevel::Error, "Asset 'GameHouses': Levels[1].houses["),
                  static_cast<int>(c.Errors.size()));
        for (const std::string& error : c.Errors) {
            EXPECT_EQ(log.Count(LogLevel::Error, error), 1) << error;
        }
    }
}

// A failed load is not remembered: the second Instance() finds the new file although UnloadAll()
// is not called in between.
TEST_F(BalanceAssetsTest, AMissingAssetGivesNullUntilItAppears) {
    LogCapture log;
    EXPECT_EQ(GameHouses::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "GameHouses"), 1);
    WriteAsset("GameHouses", R"({"Levels": [{"LevelID": 1, "houses": [{"Id": 2}]}]})");
    GameHouses* houses = GameHouses::Instance();
    ASSERT_NE(houses, nullptr);
    const HouseParam defaults;
    const HouseParam& row = houses->Levels.at(0).houses.at(0);
    EXPECT_EQ(row.Id, 2);
    EXPECT_EQ(row.SpawnDelay, defaults.SpawnDelay);
    EXPECT_EQ(row.MaxCount, defaults.MaxCount);
}

// The LevelIDs 7 and 8 differ from the positions on purpose: GetLevel(1) is the first entry of
// Levels whatever its LevelID says. Ids outside 1 to the number of levels give null.
TEST_F(BalanceAssetsTest, LevelsAreFoundByMapIdFromOne) {
    WriteAsset("GameHouses", R"({"Levels": [{"LevelID": 7}, {"LevelID": 8}]})");
    GameHouses* houses = GameHouses::Instance();
    ASSERT_NE(houses, nullptr);
    EXPECT_EQ(houses->GetLevel(0), nullptr);
    EXPECT_EQ(houses->GetLevel(1)->LevelID, 7);
    EXPECT_EQ(houses->GetLevel(2)->LevelID, 8);
    EXPECT_EQ(houses->GetLevel(3), nullptr);
    EXPECT_EQ(houses->GetLevel(-1), nullptr);
}

// The assets the game ships: they load cleanly and hold a first level the game can build.
class ShippedAssetsTest : public ::testing::Test {
  protected:
    // The assets path is left as it is, so this relies on the other fixture putting the path back.
    // Unloading first makes the load happen inside the test, where its errors are captured.
    void SetUp() override {
        Game::RegisterTypes();
        Engine::Resources::UnloadAll();
    }
    void TearDown() override { Engine::Resources::UnloadAll(); }
};

TEST_F(ShippedAssetsTest, BalanceAndLevelsLoadWithoutErrorsAndDescribeEveryMap) {
    LogCapture log;
    GameBalance* balance = GameBalance::Instance();
    GameHouses* houses = GameHouses::Instance();
    ASSERT_NE(balance, nullptr);
    ASSERT_NE(houses, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A type without a row would give an empty Building, so a filled one proves that the row
    // exists.
    for (HouseType type : {HouseType::None, HouseType::Simple, HouseType::Energy, HouseType::Environment}) {
        EXPECT_FALSE(balance->GetHouseVisual(type).Building.empty()) << Engine::EnumToString(type);
    }
    // A formula row drives its parameter at every start-up; the counters of the player's own
    // history must never be overwritten by one.
    EXPECT_EQ(Progression::Find(balance->Progressions, GameParamType::SessionN), nullptr);
    EXPECT_EQ(Progression::Find(balance->Progressions, GameParamType::TotalPlayTime), nullptr);

    // Map ids start at one, hence the inclusive upper bound. Raising MaxLevels without adding
    // levels fails here.
    for (std::int32_t id = 1; id <= balance->MaxLevels; ++id) {
        const LevelParam* level = houses->GetLevel(id);
        ASSERT_NE(level, nullptr) << "map " << id;
        int sources = 0;
        int goals = 0;
        for (const HouseParam& house : level->houses) {
            // Compares addresses: if two rows shared an id, FindHouse could return only one of
            // them, and the check would fail for the other.
            EXPECT_EQ(level->FindHouse(house.Id), &house) << "house ids are unique in map " << id;
            EXPECT_GT(house.MaxCount, 0);
            // ActiveOnStart is what separates a source from a goal. Each map needs at least one of
            // both.
            if (house.ActiveOnStart) {
                ++sources;
                EXPECT_GT(house.StartCount, 0);
                EXPECT_GT(house.SpawnDelay, 0.0f);
            } else {
                ++goals;
            }
        }
        EXPECT_GE(sources, 1) << "map " << id;
        EXPECT_GE(goals, 1) << "map " << id;
    }
}

}  // namespace
}  // namespace Game::Balance
