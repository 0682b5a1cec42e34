/*
 * Checks the number maths behind game values: splitting an amount into a mantissa and a count of
 * thousands, cutting it down to its leading group, and evaluating a progression row at a level.
 * The first tests pass plain numbers. The fixture passes its own table of rows, so no balance has
 * to be loaded. The last test takes the other route: it writes a balance asset, runs Init, and
 * then asks for a value without handing in rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Core/Log.h"
#include "game/Model/MathModel.h"
#include "tests/game/BalanceAssets.h"

namespace Game::Model {
namespace {

using Enums::GameParamType;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(MathModel, SplitsIntoThousandsGroups) {
    struct Case {
        double Value;
        double Mantissa;
        std::int32_t Exp;
    };
    // Each division by 1000 adds one to the exponent, so 1234567 becomes 1.234567 with exponent 2.
    // Negative and infinite amounts are not divided and keep exponent 0.
    const Case cases[] = {
        {0, 0, 0},         {999, 999, 0},        {999.999, 999.999, 0}, {1000, 1, 1},
        {1500, 1.5, 1},    {999999, 999.999, 1}, {1e6, 1, 2},           {1234567, 1.234567, 2},
        {-5000, -5000, 0}, {-kInf, -kInf, 0},    {kInf, kInf, 0},
    };
    for (const Case& c : cases) {
        const MantissaAndExp split = MathModel::GetMantissaAndExp(c.Value);
        EXPECT_DOUBLE_EQ(split.Mantissa, c.Mantissa) << c.Value;
        EXPECT_EQ(split.Exp, c.Exp) << c.Value;
    }
    const MantissaAndExp nan = MathModel::GetMantissaAndExp(kNaN);
    EXPECT_TRUE(std::isnan(nan.Mantissa));
    EXPECT_EQ(nan.Exp, 0);

    // The largest double is about 1.797e308. As 308 is 3 * 102 + 2, the exponent is 102 and the
    // mantissa about 179.769.
    const MantissaAndExp largest = MathModel::GetMantissaAndExp(std::numeric_limits<double>::max());
    EXPECT_EQ(largest.Exp, 102);
    EXPECT_NEAR(largest.Mantissa, 179.769, 1e-3);
}

TEST(MathModel, RoundingDropsEverythingBelowTheLeadingGroup) {
    struct Case {
        double Value;
        double Expected;
    };
    // The mantissa loses its fraction before it is scaled back: 12345 splits into 12.345 and 1,
    // which gives 12 * 1000 = 12000.
    const Case cases[] = {
        {999, 999},
        {999.9, 999},
        {0.5, 0},
        {1500, 1000},
        {12345, 12000},
        {1234567, 1000000},
        {-1500, -1500},
        // An amount below 1000 is its own mantissa; far below the 32-bit range it stays whole.
        {-1e20, static_cast<double>(-1e20f)},
        // Beyond single precision the leading group is kept in double.
        {1.5e39, 1e39},
        {kInf, kInf},
        {-kInf, -kInf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathModel::GetRoundedValue(c.Value), c.Expected) << c.Value;
    }
    EXPECT_TRUE(std::isnan(MathModel::GetRoundedValue(kNaN)));
    EXPECT_TRUE(std::isfinite(MathModel::GetRoundedValue(std::numeric_limits<double>::max())));
}

class MathModelValues : public ::testing::Test {
  protected:
    // With K1 and K2 at 1, a row is worth its base plus one for each level above the first.
    static Balance::Progression Row(GameParamType type, float base, bool round, std::int32_t digits = 0) {
        Balance::Progression row;
        row.Type = type;
        row.Base = base;
        row.K1 = 1;
        row.K2 = 1;
        row.Round = round;
        row.Digits = digits;
        return row;
    }

    std::vector<Balance::Progression> _rows = {
        Row(GameParamType::Soft, 0.5f, false),
        Row(GameParamType::Timer, 0.5f, true),
        Row(GameParamType::SessionN, 0.25f, true, 1),
    };
};

TEST_F(MathModelValues, EvaluatesTheRowAtTheParameterLevel) {
    Numbers::GameParam soft(GameParamType::Soft);
    soft.SetLevel(3);
    // Level 3 gives 0.5 + 2 = 2.5. The true flag asks for the level after the present one, hence
    // 3.5.
    EXPECT_EQ(MathModel::GetValue(_rows, soft, false), 2.5);
    EXPECT_EQ(MathModel::GetValue(_rows, soft, true), 3.5);

    Numbers::GameParam timer(GameParamType::Timer);
    timer.SetLevel(3);
    EXPECT_EQ(MathModel::GetValue(_rows, timer, false), 2);  // 2.5 ties to even
    EXPECT_EQ(MathModel::GetValue(_rows, timer, true), 4);   // 3.5 ties to even

    // Level 2 gives 1.5, a tie that goes to the even 2.
    EXPECT_EQ(MathModel::GetValue(_rows, GameParamType::Timer, 2), 2);
    // The row keeps one digit (0.3), and a rounding row ends on a whole number.
    EXPECT_EQ(MathModel::GetValue(_rows, GameParamType::SessionN, 1), 0);
}

TEST_F(MathModelValues, AMissingRowIsLoggedAndKeepsThePresentValue) {
    Engine::LogCapture log;
    Numbers::GameParam playTime(GameParamType::TotalPlayTime, 42.0);
    // The parameter brings a value to fall back on, while a bare type has none and yields 0.
    EXPECT_EQ(MathModel::GetValue(_rows, playTime, true), 42.0);
    EXPECT_EQ(MathModel::GetValue(_rows, GameParamType::TotalPlayTime, 1), 0.0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "There is no progression for TotalPlayTime"), 2);
}

}  // namespace
}  // namespace Game::Model

namespace {

class MathModelBalanceTest : public Testing::BalanceAssets {};

TEST_F(MathModelBalanceTest, EvaluatesTheFormulasOfTheBalanceItWasGivenAtInit) {
    // The asset must exist before Init reads the balance. At level 3 its row gives 10 + 2 * 5 =
    // 20.
    WriteAsset("GameBalance",
               R"({"Progressions": [{"Type": 1, "Base": 10, "K1": 1, "K2": 5, "Round": true}]})");
    Game::Model::MathModel model;
    model.Init();
    EXPECT_DOUBLE_EQ(Game::Model::MathModel::GetValue(Game::Enums::GameParamType::Soft, 3), 20.0);
}

}  // namespace
