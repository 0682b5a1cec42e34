/*
 * Holds SnapshotCheck to the answer that full parsing gives: whether a stored text can be read and
 * has a level to resume. ParsesAsReadable builds the JSON values and serves as the reference,
 * first for chosen texts and then for a real snapshot damaged at random. The last test ties the
 * saved text to the same value model by comparing it with the record written out through
 * JsonWriter. A change to what counts as readable has to reach both sides, or these tests drift
 * apart.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonTextWriter.h"
#include "engine/Serialization/JsonWriter.h"
#include "game/Model/GameModel.h"
#include "game/Saves/GameSave.h"
#include "game/Saves/SnapshotCheck.h"
#include "game/Saves/SnapshotRanges.h"
#include "tests/testing/Harness.h"

namespace {

using Game::Saves::GameSave;
using Game::Saves::SnapshotCheck;
using Json = nlohmann::ordered_json;

// Readable as the snapshot's value and its game record's value are read: both parse as objects and
// the record has a level to resume.
bool ParsesAsReadable(const std::string& text) {
    Json snapshot;
    std::string why;
    if (!Engine::JsonText::Parse(text, snapshot, why) || !snapshot.is_object()) {
        return false;
    }
    // The type is tested before get_ref, which throws when the value is not a string.
    auto game = snapshot.find("_gameStr");
    if (game == snapshot.end() || !game->is_string()) {
        return false;
    }
    Json record;
    // The order matters: LevelProblem is asked only once the record has parsed as an object. It
    // describes what is wrong with the levels, so an empty answer means one can be resumed.
    return Engine::JsonText::Parse(game->get_ref<const std::string&>(), record, why) && record.is_object() &&
           Game::Saves::SnapshotRanges::LevelProblem(record).empty();
}

std::string Snapshot(const std::string& gameRecord) {
    Json snapshot = Json::object();
    snapshot["Version"] = 0;
    snapshot["_gameStr"] = gameRecord;
    snapshot["_timeStr"] = "03/07/2024 18:05:09";
    snapshot["_versionStr"] = "1";
    return Engine::JsonText::Dump(snapshot);
}

TEST(SnapshotCheck, TellsDamagedSnapshotsFromReadableOnes) {
    struct Case {
        std::string Text;
        bool Readable;
    };
    const std::vector<Case> cases = {
        {Snapshot(R"({"_datas":[{"_region":4}]})"), true},
        {Snapshot(R"({"_datas":[{"_region":0},{"_region":2.0}]})"), true},
        {Snapshot(R"({"_datas":[{"_region":2147483647}]})"), true},
        {Snapshot(R"({"_datas":[{"_region":2147483648}]})"), false},
        {Snapshot(R"({"_datas":[{"_region":1.5},"x",{"_region":-1}]})"), false},
        {Snapshot(R"({"_datas":[{"_other":{"_region":3}}]})"), false},
        {Snapshot(R"({"_nested":{"_datas":[{"_region":3}]}})"), false},
        {Snapshot(R"({"_datas":[{"_region":3}],"_datas":[{"_region":3}]})"), false},
        {Snapshot(R"({"_d\u0061tas":[{"_r\u0065gion":3}]})"), true},
        {Snapshot(R"([{"_datas":[{"_region":3}]}])"), false},
        {Snapshot(R"({"_datas":[{"_region":3}]} trailing)"), false},
        {Snapshot("\xEF\xBB\xBF{\"_datas\":[{\"_region\":3}]}"), true},
        {R"({"_gameStr":"{\"_datas\":[{\"_region\":3,\"name\":\")"
         "\xC3"
         R"(\"}]}"})",
         false},
        {R"({"_gameStr":{"_datas":[{"_region":3}]}})", false},
        {R"({"_gameStr":"{\"_datas\":[{\"_region\":3}]}","_gameStr":"x"})", false},
        {R"({"Version":0})", false},
        {R"(["_gameStr"])", false},
        {R"({"_gameStr":"{\"_datas\":[{\"_region\":3}]}"})", true},
        {R"({"_gameStr":"{\"_datas\":[{\"_region\":3}]}")", false},
        {"", false},
    };
    // One object serves all the texts, so anything it remembered from a damaged one would show up
    // as a wrong answer for the next.
    SnapshotCheck check;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(check.IsReadable(c.Text), c.Readable);
        EXPECT_EQ(ParsesAsReadable(c.Text), c.Readable) << "the case itself is wrong";
    }
}

TEST(SnapshotCheck, AgreesWithReadingOnRandomlyDamagedRealSnapshots) {
    Testing::Harness game;
    ASSERT_TRUE(game.LoadAtLevel(7));
    GameSave::Save();
    const std::string text = game.Store().GetString(GameSave::KEY);
    ASSERT_TRUE(ParsesAsReadable(text));
    std::mt19937 random(20250102);
    SnapshotCheck check;
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = text;
        // Safe from a remainder by zero because each round starts again from the full text,
        // already shown to be readable.
        const std::size_t at = random() % damaged.size();
        switch (random() % 3) {
            case 0:
                // The added u lets the damage form or break unicode escapes. It makes 22
                // characters, so the closing zero byte is not picked here.
                damaged[at] = "0123456789-.e\\\"{}[],:u"[random() % 22];
                break;
            case 1:
                // Removes one to four bytes; near the end erase stops at the last one.
                damaged.erase(at, 1 + random() % 4);
                break;
            default:
                damaged.insert(at, damaged.substr(random() % damaged.size(), 1 + random() % 12));
                break;
        }
        ASSERT_EQ(check.IsReadable(damaged), ParsesAsReadable(damaged)) << damaged;
    }
}

// The save writes the game record and the snapshot straight into text; it is the text its values
// would have been written out as.
TEST(SnapshotCheck, TheSavedTextIsTheGameRecordsValueWrittenOut) {
    Testing::Harness game;
    ASSERT_TRUE(game.LoadAtLevel(12));
    GameSave::Save();
    Engine::JsonWriter writer;
    // Writes the same model the save just wrote. Nothing may change the model in between, or the
    // two texts would differ for reasons unrelated to the writers.
    writer(nullptr, *game.GameModel());
    const Json snapshot = Json::parse(game.Store().GetString(GameSave::KEY));
    EXPECT_EQ(snapshot["_gameStr"].get<std::string>(), Engine::JsonText::Dump(writer.Result()));
    // Reading the snapshot and dumping it again must give the same bytes, which covers spacing,
    // escapes and, thanks to ordered_json, key order.
    EXPECT_EQ(Engine::JsonText::Dump(snapshot), game.Store().GetString(GameSave::KEY));
}

}  // namespace
