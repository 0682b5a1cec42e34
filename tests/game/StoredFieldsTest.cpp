/*
 * Checks the numeric records and the flag container against literal JSON text, in both directions.
 * Write runs a record through the engine's writer and dumps the result as a string; Read parses a
 * string and fills an existing record in place. The write test pins exact output, while the
 * reading tests go on to change or copy the filled record, so they cover how stored values behave
 * afterwards and not just that they arrive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonWriter.h"
#include "game/Model/GameFlag.h"
#include "game/Model/Numbers/BigNumber.h"
#include "game/Model/Numbers/GameParam.h"
#include "game/Model/Numbers/GameProgress.h"
#include "korvel/Tools/FlagsContainer.h"

namespace Game::Model::Numbers {
namespace {

using Enums::GameParamType;

template <class T>
std::string Write(T& record) {
    Engine::JsonWriter writer;
    writer(nullptr, record);
    return Engine::JsonText::Dump(writer.Result());
}

// ASSERT_TRUE needs a void function, so the record comes back through the reference. A failed
// parse leaves only this function; the calling test carries on with the record unfilled.
template <class T>
void Read(const std::string& text, T& record) {
    nlohmann::ordered_json json;
    std::string error;
    ASSERT_TRUE(Engine::JsonText::Parse(text, json, error)) << error;
    Engine::JsonReader reader(json, "snapshot");
    reader(nullptr, record);
    EXPECT_EQ(reader.ErrorCount(), 0);
}

// A stored snapshot depends on these keys and their order.
TEST(StoredFields, RecordsWriteTheSavedFieldsBaseFirst) {
    BigNumber number(2.5);
    EXPECT_EQ(Write(number), R"({"_sourceValue":2.5,"_value":2.5,"_boostK":1.0})");

    GameParam param(GameParamType::SessionN, 4);
    // The level is stored beside the value and does not scale it: at level 3 the value is still
    // 4.0.
    param.SetLevel(3);
    EXPECT_EQ(Write(param), R"({"_sourceValue":4.0,"_value":4.0,"_boostK":1.0,"_type":4,"_level":3})");

    GameProgress progress(GameParamType::Timer, std::make_shared<BigNumber>(3.0), true);
    // Pausing gives the state a value of its own in the text, 3, where a fresh progress would not
    // show that the state is saved.
    progress.Pause();
    EXPECT_EQ(Write(progress), R"({"_target":{"_sourceValue":3.0,"_value":3.0,"_boostK":1.0},)"
                               R"("_current":{"_sourceValue":0.0,"_value":0.0,"_boostK":1.0},)"
                               R"("_deltaK":{"_sourceValue":1.0,"_value":1.0,"_boostK":1.0},)"
                               R"("_looped":true,"_state":3,"_type":2})");

    Korvel::Tools::FlagsContainer<GameFlag> flags;
    EXPECT_EQ(Write(flags), R"({"_flagsValue":0})");
}

TEST(StoredFields, AStoredCoefficientAppliesToLaterValues) {
    BigNumber number;
    // The stored value is taken as it is, 4, and not boosted again. The coefficient acts on the
    // next SetValue: 5 * 2 = 10.
    Read(R"({"_sourceValue":2,"_value":4,"_boostK":2})", number);
    EXPECT_EQ(number.Value(), 4);
    EXPECT_EQ(number.BoostK(), 2);
    number.SetValue(5);
    EXPECT_EQ(number.Value(), 10);
}

TEST(StoredFields, AReadProgressIsASourceForTheLiveOne) {
    GameProgress loaded;
    // The missing _deltaK and _boostK keys and the unknown key must not count as errors, since
    // Read expects an error count of zero.
    Read(R"({"_target":{"_sourceValue":8,"_value":8},"_current":{"_sourceValue":2,"_value":2},)"
         R"("_looped":true,"_state":3,"_type":2,"_unknown":1})",
         loaded);
    EXPECT_EQ(loaded.Type(), GameParamType::Timer);
    EXPECT_TRUE(loaded.IsPaused());

    auto target = std::make_shared<BigNumber>(5.0);
    // Starts with target 5 and not looped, so the 8 and the true below can only come from the
    // copy.
    GameProgress live(GameParamType::Timer, target, false);
    live.CopyFrom(loaded);
    EXPECT_EQ(target->Value(), 8);  // the shared target object itself takes the stored value
    EXPECT_EQ(live.CurrentValue(), 2);
    EXPECT_TRUE(live.Looped());
    EXPECT_TRUE(live.IsPaused());
}

TEST(StoredFields, AProgressReadWithoutAStateDoesNotRun) {
    GameProgress loaded;
    Read(R"({"_target":{"_value":1}})", loaded);
    // With no _state key the state stays None, and a change of 5 is then ignored: the current
    // value remains 0.
    loaded.Change(5, true);
    EXPECT_EQ(loaded.GetState(), Progress::State::None);
    EXPECT_EQ(loaded.CurrentValue(), 0);
}

}  // namespace
}  // namespace Game::Model::Numbers
