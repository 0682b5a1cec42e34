/*
 * Covers a game parameter: a typed value with a level, whose next value and cap come from a table
 * of progression rows. The fixture builds that table and counts level events, and each test hands
 * the rows to the calls that need them. A type without a row is a normal input here, answered with
 * the present value or with no cap.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/Core/Log.h"
#include "game/Model/Numbers/GameParam.h"

namespace Game::Model::Numbers {
namespace {

using Enums::GameParamType;

class GameParamTest : public ::testing::Test {
  protected:
    // Soft is worth 10 at level 1 and gains 5 a level, up to a cap of 3.
    void SetUp() override {
        Balance::Progression soft;
        soft.Type = GameParamType::Soft;
        soft.Base = 10;
        soft.K1 = 1;
        soft.K2 = 5;
        soft.LevelCap = 3;
        _rows.push_back(soft);

        // Copied from the soft row, so the two differ only in type and cap. It is pushed second,
        // and the cap test reaches it as _rows[1].
        Balance::Progression timer = soft;
        timer.Type = GameParamType::Timer;
        timer.LevelCap = 0;
        _rows.push_back(timer);
    }

    // The handler writes to the fixture's counter, so one parameter per test keeps the count
    // meaningful.
    void CountLevelChanges(GameParam& param) {
        param.LevelChanged.Subscribe([this] { ++_levelChanges; });
    }

    std::vector<Balance::Progression> _rows;
    int _levelChanges = 0;
};

TEST_F(GameParamTest, StartsAtLevelOne) {
    GameParam param(GameParamType::Soft, 7.0);
    EXPECT_EQ(param.Type(), GameParamType::Soft);
    EXPECT_EQ(param.Level(), 1);
    EXPECT_EQ(param.Value(), 7.0);
    EXPECT_EQ(GameParam().Type(), GameParamType::None);
}

TEST_F(GameParamTest, TruthIsAPositiveValue) {
    struct Case {
        double Value;
        bool True;
    };
    // NaN is not greater than zero, so it counts as false like zero and negatives.
    const Case cases[] = {
        {1, true}, {0.001, true}, {0, false}, {-1, false}, {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        GameParam param(GameParamType::Soft, c.Value);
        EXPECT_EQ(param.IsTrue(), c.True) << c.Value;
        EXPECT_EQ(param.IsFalse(), !c.True) << c.Value;
    }
}

TEST_F(GameParamTest, LevelChangesRaiseTheirEvent) {
    GameParam param(GameParamType::Soft);
    CountLevelChanges(param);
    param.IncLevel();
    EXPECT_EQ(param.Level(), 2);
    param.SetLevel(2);  // the same level still tells its listeners
    EXPECT_EQ(_levelChanges, 2);

    // A further step from the largest level must leave it there, since signed overflow is
    // undefined.
    param.SetLevel(std::numeric_limits<std::int32_t>::max());
    param.IncLevel();
    EXPECT_EQ(param.Level(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(GameParamTest, CopyFromTakesTheLevelOnlyWhenItDiffers) {
    GameParam param(GameParamType::Soft, 1.0);
    CountLevelChanges(param);
    // Near enough to 1.0 to fall within the copy tolerance, and both levels are 1, so neither part
    // is copied.
    GameParam source(GameParamType::Soft, 1.00005);

    param.CopyFrom(source);
    EXPECT_EQ(_levelChanges, 0);
    EXPECT_EQ(param.Value(), 1.0);

    // SetLevel runs on the source, whose event is not counted. The single event expected below
    // comes from the copy.
    source.SetLevel(4);
    source.SetValue(8.0);
    param.CopyFrom(source);
    EXPECT_EQ(_levelChanges, 1);
    EXPECT_EQ(param.Level(), 4);
    EXPECT_EQ(param.Value(), 8.0);
}

TEST_F(GameParamTest, NextLevelValueFollowsTheRowUpToItsCap) {
    GameParam soft(GameParamType::Soft, 99.0);
    // The next level is 2, worth 10 + 5 = 15. The present value of 99 is chosen so that a fallback
    // to it would show.
    EXPECT_EQ(soft.GetNextLvlValue(_rows), 15.0);
    soft.SetLevel(2);
    EXPECT_EQ(soft.GetNextLvlValue(_rows), 20.0);
    soft.SetLevel(3);
    EXPECT_EQ(soft.GetNextLvlValue(_rows), 99.0);  // capped: the present value

    GameParam sessions(GameParamType::SessionN, 4.0);
    EXPECT_EQ(sessions.GetNextLvlValue(_rows), 4.0);  // no row: the present value
}

TEST_F(GameParamTest, CapFollowsTheRow) {
    GameParam soft(GameParamType::Soft);
    soft.SetLevel(2);
    EXPECT_FALSE(soft.IsCap(_rows));
    soft.SetLevel(3);
    EXPECT_TRUE(soft.IsCap(_rows));
    // A level already beyond the cap still counts as capped, so the test is for at least 3, not
    // exactly 3.
    soft.SetLevel(4);
    EXPECT_TRUE(soft.IsCap(_rows));
    EXPECT_EQ(soft.GetLevelCap(_rows), 3);

    GameParam timer(GameParamType::Timer);
    timer.SetLevel(100);
    EXPECT_FALSE(timer.IsCap(_rows));  // cap 0: never capped
    _rows[1].LevelCap = -2;
    EXPECT_FALSE(timer.IsCap(_rows));  // nor a negative cap
}

TEST_F(GameParamTest, CapWithoutARowIsLoggedAndAnswersNoCap) {
    // In place before the two lookups, because each of them logs its own error.
    Engine::LogCapture log;
    GameParam sessions(GameParamType::SessionN);
    EXPECT_FALSE(sessions.IsCap(_rows));
    EXPECT_EQ(sessions.GetLevelCap(_rows), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "There is no progression for SessionN"), 2);
}

TEST_F(GameParamTest, ToStringNamesTheType) {
    EXPECT_EQ(GameParam(GameParamType::Soft, 2.5).ToString(), "(Soft: 2.5)");
    // A value outside the enum has no name, so its number is printed instead.
    EXPECT_EQ(GameParam(static_cast<GameParamType>(42), 1).ToString(), "(42: 1)");
}

}  // namespace
}  // namespace Game::Model::Numbers
