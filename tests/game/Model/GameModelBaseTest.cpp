/*
 * Checks the base game model: its parameters and their balance formulas, its per-region records,
 * its stored JSON form and its queue of postponed actions. A fixture writes a small balance table
 * first, and the model's Init then comes before the parameters that take their formulas from it.
 * Creating a parameter binds it to its row, while one made on request stays unbound until Start.
 * Write and Read turn a model into text and back, which lets the tests pin the stored format and
 * merge a stored model into a live one. The last fixture swaps in constants that overflow, to show
 * that a value stays finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonWriter.h"
#include "game/Model/GameData.h"
#include "game/Model/GameModelBase.h"
#include "game/Model/Numbers/BigNumber.h"
#include "tests/game/BalanceAssets.h"

namespace Game::Model {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Enums::GameParamType;
using Numbers::BigNumber;

// The using-declarations give these inherited members public access, so the tests can call them
// directly.
class TestGameModel : public GameModelBase {
  public:
    using GameModelBase::CopyFrom;
    using GameModelBase::CreateParam;
    using GameModelBase::InitGameData;
    using GameModelBase::PostponeAction;
    using GameModelBase::SetGameData;
};

// The null name makes the model the root of the document, with no key around it.
std::string Write(TestGameModel& model) {
    Engine::JsonWriter writer;
    writer(nullptr, model);
    return Engine::JsonText::Dump(writer.Result());
}

// A failed ASSERT leaves only this helper, and the calling test goes on. Errors counted by the
// reader fail the test even when the text parses.
void Read(const std::string& text, TestGameModel& model) {
    nlohmann::ordered_json json;
    std::string error;
    ASSERT_TRUE(Engine::JsonText::Parse(text, json, error)) << error;
    Engine::JsonReader reader(json, "snapshot");
    reader(nullptr, model);
    ASSERT_EQ(reader.ErrorCount(), 0);
}

// Soft grows by 1000 a level from 12345; Timer doubles from 10; SessionN has no row.
class GameModelBaseTest : public Testing::BalanceAssets {
  protected:
    // The base set-up has to come first, because the table is written through it. The third row
    // repeats type 1 with other numbers, so a lookup that took the last match would start Soft at
    // 1, not 12345.
    void SetUp() override {
        BalanceAssets::SetUp();
        WriteAsset("GameBalance", R"({"Progressions": [
            {"Type": 1, "Base": 12345, "K1": 1, "K2": 1000},
            {"Type": 2, "Base": 10, "K1": 2, "K2": 0},
            {"Type": 1, "Base": 1, "K1": 1, "K2": 1}]})");
    }
};

TEST_F(GameModelBaseTest, ANewRegionHoldsOnlyItsSoftCurrencyAtZero) {
    GameData data(3);
    EXPECT_EQ(data.Region(), 3);
    EXPECT_EQ(data.GetCurrentParams(), std::vector<GameParamType>{GameParamType::Soft});
    EXPECT_EQ(data.GetParam(GameParamType::Soft, false)->Value(), 0.0) << "the Soft row does not apply";
    // With false as the second argument, a lookup returns null for a missing parameter and does
    // not create it, as the HasParam check after it confirms.
    EXPECT_EQ(data.GetParam(GameParamType::Timer, false), nullptr);
    EXPECT_FALSE(data.HasParam(GameParamType::Timer));
    EXPECT_EQ(data.GetProgress(GameParamType::Timer), nullptr);

    auto progress = data.CreateProgress(GameParamType::Timer, std::make_shared<BigNumber>(4.0), true);
    EXPECT_EQ(data.GetProgress(GameParamType::Timer), progress);
    EXPECT_TRUE(progress->Looped());
}

TEST_F(GameModelBaseTest, CreatedParametersFollowTheirFormulaOnEveryLevelChange) {
    TestGameModel model;
    model.Init();
    struct Case {
        GameParamType Type;
        bool UpdateAtOnce;
        double AtCreation;
        double AtLevel3;
    };
    // At level 3 Soft is 12345 + 2 * 1000 = 14345 and Timer is 10 * 2 * 2 = 40. Timer is not
    // updated at creation, so it holds the given 5 until its level changes.
    const std::vector<Case> cases = {
        {GameParamType::Soft, true, 12345, 14345},  // the first row of the type, not thousands-rounded
        {GameParamType::Timer, false, 5, 40},       // bound even when not set at once
        {GameParamType::SessionN, true, 5, 5},      // no row: the value stays
    };
    for (const Case& c : cases) {
        auto param = model.CreateParam(c.Type, 5, c.UpdateAtOnce);
        EXPECT_EQ(param->Level(), 1);
        EXPECT_EQ(param->Value(), c.AtCreation) << Engine::EnumToString(c.Type);
        param->SetLevel(3);
        EXPECT_EQ(param->Value(), c.AtLevel3) << Engine::EnumToString(c.Type);
    }
    EXPECT_EQ(model.GetCurrentParams(), (std::vector<GameParamType>{GameParamType::Soft, GameParamType::Timer,
                                                                    GameParamType::SessionN}));
}

TEST_F(GameModelBaseTest, AParameterMadeOnRequestIsBoundToNoFormulaUntilStart) {
    TestGameModel model;
    model.Init();
    EXPECT_EQ(model.GetParam(GameParamType::Timer, false), nullptr);
    auto timer = model.GetParam(GameParamType::Timer, true);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Value(), 0.0);
    EXPECT_EQ(timer->Level(), 1);
    EXPECT_TRUE(model.HasParam(GameParamType::Timer));
    EXPECT_EQ(model.GetParam(GameParamType::Timer, true), timer) << "found, not made again";

    // The level is stored even though no formula runs. Start later uses it: 10 * 2 * 2 = 40, where
    // level 1 would give 10.
    timer->SetLevel(3);
    EXPECT_EQ(timer->Value(), 0.0) << "no level change recomputes it";

    auto sessions = model.GetParam(GameParamType::SessionN, true);
    sessions->SetValue(7);
    model.Start();
    EXPECT_EQ(timer->Value(), 40.0) << "Start applies every row";
    EXPECT_EQ(sessions->Value(), 7.0) << "a parameter without a row keeps its value";
}

TEST_F(GameModelBaseTest, RegionRecordsAreFoundOrMadeByRegion) {
    TestGameModel model;
    // Region -1 creates nothing: with no records there is no current one, and the region reads as
    // 0. Once records exist, -1 selects the first of them.
    model.SetGameData(-1);
    EXPECT_EQ(model.CurrentData(), nullptr);
    EXPECT_EQ(model.GetCurrentRegion(), 0);

    model.SetGameData(2);
    ASSERT_NE(model.CurrentData(), nullptr);
    const auto second = model.CurrentData();
    EXPECT_EQ(second->Region(), 2);
    model.SetGameData(5);
    EXPECT_EQ(model.GetCurrentRegion(), 5);
    model.SetGameData(2);
    EXPECT_EQ(model.CurrentData(), second) << "the existing record, not a new one";

    // Region 2 was made before region 5, so it is the first record, although 5 was also selected
    // in between.
    model.SetCurrentData(nullptr);
    EXPECT_EQ(model.GetCurrentRegion(), 2) << "without a current record, the first one's region";
    model.SetGameData(-1);
    EXPECT_EQ(model.CurrentData(), second);

    TestGameModel fresh;
    fresh.InitGameData();
    ASSERT_NE(fresh.CurrentData(), nullptr);
    EXPECT_EQ(fresh.GetCurrentRegion(), 1);
    const auto first = fresh.CurrentData();
    fresh.SetGameData(4);
    // With records present, InitGameData returns to the first one and adds none; only an empty
    // model gets region 1.
    fresh.InitGameData();
    EXPECT_EQ(fresh.CurrentData(), first);
}

TEST_F(GameModelBaseTest, TheStoredRecordHoldsFlagsParametersProgressesAndRegionsInOrder) {
    TestGameModel model;
    model.Init();
    model.CreateParam(GameParamType::SessionN, 3, true);
    model.InitGameData();
    // The whole text is compared, so renaming, reordering or adding a stored field fails here.
    // Parameter types are written as numbers, so renumbering the enum would also change what older
    // records mean.
    EXPECT_EQ(Write(model),
              R"({"_serializedFlags":0,)"
              R"("_params":[{"_sourceValue":3.0,"_value":3.0,"_boostK":1.0,"_type":4,"_level":1}],)"
              R"("_progresses":[],)"
              R"("_datas":[{"_region":1,"_params":[{"_sourceValue":0.0,"_value":0.0,"_boostK":1.0,)"
              R"("_type":1,"_level":1}],"_progresses":[]}]})");
}

TEST_F(GameModelBaseTest, CopyFromMergesAStoredModelAndMakesItsFirstRegionCurrent) {
    TestGameModel live;
    live.Init();
    // These pointers are taken before the merge and read after it, so CopyFrom has to update the
    // existing parameters in place, not replace them.
    auto sessions = live.CreateParam(GameParamType::SessionN, 0, true);
    auto timer = live.CreateParam(GameParamType::Timer, 0, true);
    live.InitGameData();
    live.SetGameData(4);

    TestGameModel stored;
    // The text leaves out several fields, such as _boostK, _progresses and region 8's parameters,
    // and adds an unknown one. Read still expects no errors, so a record with fewer or extra
    // fields stays loadable.
    Read(R"({"_serializedFlags":0,"_params":[
        {"_sourceValue":3,"_value":3,"_type":4,"_level":1},
        {"_sourceValue":100,"_value":100,"_type":3,"_level":1},
        {"_sourceValue":99,"_value":99,"_type":2,"_level":3}],
      "_datas":[{"_region":7,"_params":[{"_sourceValue":50,"_value":50,"_type":1}]},{"_region":8}],
      "_unknown":true})",
         stored);

    live.CopyFrom(stored);
    EXPECT_EQ(sessions->Value(), 3.0);
    EXPECT_EQ(live.GetParam(GameParamType::TotalPlayTime, false)->Value(), 100.0) << "appended";
    // The stored 99 does not survive: level 3 gives 10 * 2 * 2 = 40.
    EXPECT_EQ(timer->Level(), 3);
    EXPECT_EQ(timer->Value(), 40.0) << "the stored level runs the formula over the stored value";

    ASSERT_NE(live.CurrentData(), nullptr);
    EXPECT_EQ(live.GetCurrentRegion(), 7);
    EXPECT_EQ(live.CurrentData()->GetParam(GameParamType::Soft, false)->Value(), 50.0);
    live.SetGameData(8);
    EXPECT_EQ(live.GetCurrentRegion(), 8);
    // Region 8 was stored without parameters and still has its Soft currency.
    EXPECT_EQ(live.CurrentData()->GetCurrentParams(), std::vector<GameParamType>{GameParamType::Soft});
    live.SetGameData(4);
    EXPECT_EQ(live.CurrentData()->Region(), 4) << "the old records are gone; region 4 is made anew";
}

TEST_F(GameModelBaseTest, PostponedActionsRunInTheNextUpdateWithThoseTheyPostpone) {
    TestGameModel model;
    std::vector<std::string> ran;
    model.PostponeAction([&] {
        ran.push_back("first");
        model.PostponeAction([&] { ran.push_back("from first"); });
    });
    model.PostponeAction([&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());
    model.Update(0.016f);
    // An action postponed during the update joins the end of the queue, so it runs after "second"
    // but within the same update.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "from first"}));
    model.Update(0.016f);
    EXPECT_EQ(ran.size(), 3u) << "each action runs once";
}

TEST_F(GameModelBaseTest, AnActionThatKeepsPostponingItselfDoesNotHoldTheFrame) {
    TestGameModel model;
    int runs = 0;
    // The lambda refers to this variable by reference when it postpones itself, so the variable
    // must stay alive while the model is being updated.
    std::function<void()> again = [&] {
        ++runs;
        model.PostponeAction(again);
    };
    model.PostponeAction(again);
    LogCapture log;
    model.Update(0.016f);
    // More than one run shows that the update does follow newly postponed actions, up to a limit.
    // The test does not fix that limit, only that reaching it logs one error and leaves the rest
    // queued.
    EXPECT_GT(runs, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Postponed actions"), 1);
    const int afterFirst = runs;
    model.Update(0.016f);
    EXPECT_GT(runs, afterFirst) << "the rest runs in the next frame";
}

// Constants near the end of the float range overflow at level 2: to infinity for Timer, to
// "not a number" (infinity minus infinity) for Soft.
class OverflowingFormulaTest : public Testing::BalanceAssets {
  protected:
    // Both bases fit a float, whose largest value is about 3.4e38, so level 1 is finite. One
    // multiplication by 1e30 goes far past it.
    void SetUp() override {
        BalanceAssets::SetUp();
        WriteAsset("GameBalance", R"({"Progressions": [
            {"Type": 2, "Base": 3e38, "K1": 1e30, "K2": 0},
            {"Type": 1, "Base": -3e38, "K1": 1e30, "K2": 3e38}]})");
    }
};

TEST_F(OverflowingFormulaTest, AParameterKeepsItsValueWhenItsFormulaOverflows) {
    TestGameModel model;
    model.Init();
    LogCapture log;
    for (GameParamType type : {GameParamType::Timer, GameParamType::Soft}) {
        auto param = model.CreateParam(type, 0, true);
        const double atLevel1 = param->Value();
        ASSERT_TRUE(std::isfinite(atLevel1));
        // Clears messages logged while the parameter was created, so the count below covers the
        // level change alone.
        log.Clear();
        param->SetLevel(2);
        EXPECT_EQ(param->Value(), atLevel1) << Engine::EnumToString(type);
        EXPECT_EQ(log.Count(LogLevel::Error, "keeps its value"), 1) << Engine::EnumToString(type);
    }
    // Start applies the rows again with both parameters at level 2, so the overflow has to be
    // refused on this path too. JSON has no infinity or NaN, and nlohmann writes them as null,
    // which is why the text is searched for that word.
    model.Start();
    EXPECT_EQ(Write(model).find("null"), std::string::npos) << "the stored record holds only numbers";
}

}  // namespace
}  // namespace Game::Model
