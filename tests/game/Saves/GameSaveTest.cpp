/*
 * Exercises the whole life of a stored snapshot: writing, reading back, backing up, merging into a
 * game and recovering from damage. A snapshot is a JSON object whose _gameStr holds the game
 * record as JSON text of its own, so the tests parse twice to reach a region or a parameter. Most
 * cases place a text in the harness's store before Load, then check the level the game resumes at
 * and which texts ended up under the backup, damaged and newer keys. The order matters, because
 * loading itself ends with a save that rewrites the main slot.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Enums/GameParamType.h"
#include "game/MainGame.h"
#include "game/Model/GameModel.h"
#include "game/Model/LoaderModel.h"
#include "game/Saves/CitySnapshot.h"
#include "game/Saves/GameSave.h"
#include "game/Saves/SnapshotTime.h"
#include "tests/testing/Harness.h"

namespace {

using Game::Enums::GameParamType;
using Game::Model::GameModel;
using Game::Saves::CitySnapshot;
using Game::Saves::GameSave;
using Game::Saves::SnapshotTime;
using Json = nlohmann::ordered_json;

// Uses EXPECT because the ASSERT macros need a function that returns void. After a parse error the
// test is marked failed but goes on with whatever value is left.
Json Parse(const std::string& text) {
    Json json;
    std::string error;
    EXPECT_TRUE(Engine::JsonText::Parse(text, json, error)) << error;
    return json;
}

// A snapshot as this game writes it, for the given game record.
std::string Snapshot(const std::string& gameRecord, const std::string& version = "1") {
    Json snapshot = Json::object();
    // The number stays 0; the version that counts is the text in _versionStr, which is why only
    // that one is a parameter.
    snapshot["Version"] = 0;
    snapshot["_gameStr"] = gameRecord;
    snapshot["_timeStr"] = "03/07/2024 18:05:09";
    snapshot["_versionStr"] = version;
    return Engine::JsonText::Dump(snapshot);
}

// Builds a record with one region and one parameter, type 4, which the game reads back as
// SessionN. The count goes through std::to_string, so 6 is stored as 6.000000. The tutorial and
// first session fields have fixed values that the merge test looks for afterwards.
std::string Record(int region, double sessions = 1) {
    return R"({"_serializedFlags":0,"_params":[{"_sourceValue":)" + std::to_string(sessions) +
           R"(,"_value":)" + std::to_string(sessions) +
           R"(,"_boostK":1,"_type":4,"_level":1}],"_progresses":[],"_datas":[{"_region":)" +
           std::to_string(region) +
           R"(,"_params":[],"_progresses":[]}],"_tutorialId":2,"_tutorialStep":5,"_last24SessionDay":0,)"
           R"("_firstSessionStartStr":"01/02/2024 10:00:00"})";
}

double Sessions(GameModel& game) {
    return game.GetParam(GameParamType::SessionN, true)->Value();
}

TEST(GameSave, TheFirstRunWritesASnapshotOfLevelOneInTheStoredForm) {
    Testing::Harness game;
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.Store().Has(GameSave::KEY));
    const std::string text = game.Store().GetString(GameSave::KEY);
    const Json snapshot = Parse(text);
    // ordered_json keeps keys in the order they were read, so this list compares the written order
    // and not just the set of names.
    std::vector<std::string> keys;
    for (const auto& [key, value] : snapshot.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Version", "_gameStr", "_timeStr", "_versionStr"}));
    EXPECT_EQ(snapshot["Version"], 0);
    EXPECT_EQ(snapshot["_versionStr"], "1");
    EXPECT_TRUE(SnapshotTime::Parse(snapshot["_timeStr"].get<std::string>()).has_value());
    // A line break inside a string value would be escaped in JSON, so a raw one could only come
    // from indented output.
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact";

    const Json record = Parse(snapshot["_gameStr"].get<std::string>());
    keys.clear();
    for (const auto& [key, value] : record.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"_serializedFlags", "_params", "_progresses", "_datas", "_tutorialId",
                                        "_tutorialStep", "_last24SessionDay", "_firstSessionStartStr"}));
    ASSERT_EQ(record["_datas"].size(), 1u);
    EXPECT_EQ(record["_datas"][0]["_region"], 1);
    EXPECT_EQ(record["_progresses"], Json::array());
    // The first write comes before the session is counted.
    ASSERT_EQ(record["_params"].size(), 2u);
    EXPECT_EQ(record["_params"][0]["_type"], static_cast<int>(GameParamType::SessionN));
    EXPECT_EQ(record["_params"][0]["_value"], 0.0);
    EXPECT_EQ(record["_params"][1]["_type"], static_cast<int>(GameParamType::TotalPlayTime));
    EXPECT_FALSE(game.Store().Has(GameSave::KEY_BACKUP)) << "nothing was there to keep";
}

TEST(GameSave, ASavedModelReadsBackAsTheSameRecord) {
    Testing::Harness game;
    ASSERT_TRUE(game.Load());
    auto model = game.GameModel();
    model->Update(125.5f);
    GameSave::Save();
    // Copied now because the later Save(again) writes to the same key.
    const std::string written = game.Store().GetString(GameSave::KEY);

    auto loaded = GameSave::Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GameSave::LastLoaded(), loaded);
    EXPECT_EQ(loaded->Version, 1) << "read back from the version text";
    ASSERT_NE(loaded->Game, nullptr);
    EXPECT_EQ(loaded->Game->GetCurrentRegion(), 1);
    EXPECT_EQ(loaded->Game->GetParam(GameParamType::SessionN, false)->Value(), 1);
    // Compared with a tolerance because the value has been through decimal text and back.
    EXPECT_NEAR(loaded->Game->GetParam(GameParamType::TotalPlayTime, false)->Value(),
                model->GetParam(GameParamType::TotalPlayTime, false)->Value(), 1e-9);

    // Written again from the loaded record, the game record is the same text.
    CitySnapshot again;
    again.Game = loaded->Game;
    // The loaded time is carried over so that the second text repeats the first one's _timeStr
    // instead of showing a different moment.
    again.Time = loaded->Time;
    GameSave::Save(again);
    EXPECT_EQ(Parse(game.Store().GetString(GameSave::KEY))["_gameStr"], Parse(written)["_gameStr"]);
    EXPECT_EQ(Parse(game.Store().GetString(GameSave::KEY))["_timeStr"], Parse(written)["_timeStr"]);
}

TEST(GameSave, TheVersionComesFromItsTextAndUnknownKeysAreIgnored) {
    struct Case {
        std::string Version;
        int Expected;
    };
    Testing::Harness game;
    // Text that is not a number reads as 0, and so does 99999999999, which does not fit in an int.
    for (const Case& c : std::vector<Case>{{"1", 1}, {"7", 7}, {"one", 0}, {"", 0}, {"99999999999", 0}}) {
        Json snapshot =
            Parse(Snapshot(R"({"_tutorialId":4,"_somethingNew":[1,2],"_datas":[{"_region":3}]})", c.Version));
        // A number that disagrees with every version text in the list, so a reader that took
        // Version instead of _versionStr would fail each case.
        snapshot["Version"] = 12;
        snapshot["_extra"] = "ignored";
        game.Store().SetString(GameSave::KEY, Engine::JsonText::Dump(snapshot));
        auto loaded = GameSave::Load();
        ASSERT_NE(loaded, nullptr) << c.Version;
        EXPECT_EQ(loaded->Version, c.Expected) << c.Version;
        EXPECT_EQ(loaded->Game->GetCurrentRegion(), 3);
        // Load only reads the record. Joining it to a running game is a separate step, so there is
        // no current data here even though the region is already known.
        EXPECT_EQ(loaded->Game->CurrentData(), nullptr) << "a plain record, not yet merged";
    }
}

TEST(GameSave, ThePreviousReadableSnapshotIsKeptAsTheBackup) {
    Testing::Harness game;
    ASSERT_TRUE(game.Load());
    const std::string first = game.Store().GetString(GameSave::KEY);
    // A save first copies the readable text in the slot to the backup and then overwrites the
    // slot. Swapping those steps would leave the backup equal to the new snapshot and nothing to
    // fall back on.
    GameSave::Save();
    EXPECT_EQ(game.Store().GetString(GameSave::KEY_BACKUP), first);

    // An unreadable text in the slot is not worth keeping: the backup stays the last good one.
    game.Store().SetString(GameSave::KEY, "{broken");
    GameSave::Save();
    EXPECT_EQ(game.Store().GetString(GameSave::KEY_BACKUP), first);

    // Restore brings the backup back; DeleteSave leaves it in place.
    GameSave::Restore();
    EXPECT_EQ(game.Store().GetString(GameSave::KEY), first);
    GameSave::DeleteSave();
    EXPECT_FALSE(GameSave::Exists());
    EXPECT_TRUE(GameSave::BackupExists());
    EXPECT_EQ(GameSave::Load(), nullptr);
    // The slot was just deleted. A backup made now must leave the old one alone, or deleting a
    // save would also cost the player the copy to restore from.
    GameSave::Backup();  // nothing to copy
    EXPECT_EQ(game.Store().GetString(GameSave::KEY_BACKUP), first);
}

// Reads the region of the first _datas entry in the snapshot under the key. The key must hold a
// complete snapshot with at least one entry, because the lookups go straight to their fields. The
// text is parsed twice since the record is a string inside the snapshot.
std::int32_t RegionStoredUnder(Testing::Harness& game, std::string_view key) {
    const Json snapshot = Parse(game.Store().GetString(key));
    return Parse(snapshot["_gameStr"].get<std::string>())["_datas"][0]["_region"].get<std::int32_t>();
}

// Moving the region on saves it; the level flow's next level saves once, so the backup keeps the
// level the player came from.
TEST(GameSave, MovingOnToTheNextRegionSavesItOnce) {
    Testing::Harness game;
    ASSERT_TRUE(game.Load());
    const auto model = game.GameModel();
    model->CurrentData()->IncRegion();
    EXPECT_EQ(RegionStoredUnder(game, GameSave::KEY), 2);
    // The save has to reach the store's permanent side as well, not just its values in memory.
    EXPECT_FALSE(game.Store().HasUnsavedChanges());

    model->NextLevel();
    EXPECT_EQ(RegionStoredUnder(game, GameSave::KEY), 3);
    // A second save for the same step would have copied region 3 over region 2 here, and the level
    // the player came from would be gone.
    EXPECT_EQ(RegionStoredUnder(game, GameSave::KEY_BACKUP), 2) << "one save for one level change";
}

TEST(GameSave, ASnapshotFromAnEarlierRunIsMergedIntoTheGame) {
    Testing::Harness game;
    // Stored before Load, because loading is what picks the snapshot up. Region 4 becomes the
    // level number, and 6 sessions become 7 once this run is counted.
    game.Store().SetString(GameSave::KEY, Snapshot(Record(4, 6)));
    ASSERT_TRUE(game.Load());
    auto model = game.GameModel();
    EXPECT_EQ(model->LevelNumber(), 4);
    EXPECT_EQ(Sessions(*model), 7) << "this run is counted on top";
    // Read from the text that loading wrote back, so these checks show that the stored fields
    // survive the merge and the rewrite, not just the first read.
    const Json record = Parse(Parse(game.Store().GetString(GameSave::KEY))["_gameStr"].get<std::string>());
    EXPECT_EQ(record["_tutorialId"], 2);
    EXPECT_EQ(record["_tutorialStep"], 5);
    EXPECT_EQ(record["_firstSessionStartStr"], "01/02/2024 10:00:00");
}

// A newer game may store more than this one reads; its text is kept whole before this game
// rewrites the snapshot in its own format, and the player is told once.
TEST(GameSave, ASnapshotFromANewerGameIsKeptAsItIsBeforeItIsRewritten) {
    struct Case {
        std::string Version;
        bool Newer;
    };
    // This game writes version 1, so just 2 and 99 count as newer. A version that is not a number
    // reads as 0 and is treated like an old one.
    for (const Case& c : std::vector<Case>{
             {"2", true}, {"99", true}, {"1", false}, {"0", false}, {"-5", false}, {"one", false}}) {
        SCOPED_TRACE(c.Version);
        Json record = Parse(Record(4, 6));
        record["_onlyANewerGameKnows"] = {1, 2, 3};
        const std::string text = Snapshot(Engine::JsonText::Dump(record), c.Version);
        // Lives outside the loop so that the second start finds what the first one kept. Meeting
        // the same text again must not create a second copy under the _2 key.
        Engine::MemoryKeyValueStore store;
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            store.SetString(GameSave::KEY, text);  // the newer game ran again in between
            // Made anew for each start, so the count below is per start, and made before the
            // harness, so it also outlives it and hears everything the game logs.
            Engine::LogCapture log;
            Testing::Harness game(store);
            ASSERT_TRUE(game.Load());
            EXPECT_EQ(game.GameModel()->LevelNumber(), 4);
            EXPECT_EQ(Parse(store.GetString(GameSave::KEY))["_versionStr"], "1");
            EXPECT_EQ(store.Has(GameSave::KEY_NEWER), c.Newer);
            // The copy must match byte for byte, including the field this game does not know,
            // since the rewritten snapshot no longer has to carry it.
            EXPECT_EQ(store.GetString(GameSave::KEY_NEWER), c.Newer ? text : "");
            EXPECT_FALSE(store.Has(std::string(GameSave::KEY_NEWER) + "_2")) << "kept once";
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "newer version"), c.Newer ? 1 : 0);
        }
    }
}

// A damaged snapshot is never lost and never stops the game from loading.
TEST(GameSave, ADamagedSnapshotIsSetAsideAndTheBackupLoaded) {
    Engine::LogCapture log;
    Testing::Harness game;
    // Cut off in the middle of the _gameStr string, so even the outer object does not parse and
    // there is no record to take a region from.
    game.Store().SetString(GameSave::KEY, R"({"Version":0,"_gameStr":"{\"_datas\":[{\"_reg)");
    game.Store().SetString(GameSave::KEY_BACKUP, Snapshot(Record(3)));
    ASSERT_TRUE(game.Load());
    EXPECT_EQ(game.GameModel()->LevelNumber(), 3);
    EXPECT_EQ(game.Store().GetString(GameSave::KEY_DAMAGED),
              R"({"Version":0,"_gameStr":"{\"_datas\":[{\"_reg)");
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_TRUE(log.Contains("the game goes on from the backup"));
}

TEST(GameSave, WithTheBackupDamagedTooTheGameStartsFromTheBeginningAndKeepsBoth) {
    Engine::LogCapture log;
    Testing::Harness game;
    // The key is already taken, so newly damaged texts must move on to numbered keys. The main
    // slot goes to _2 and then the backup to _3; nothing set aside earlier is overwritten.
    game.Store().SetString(GameSave::KEY_DAMAGED, "an earlier one");
    // Valid JSON, but a list where a snapshot has to be an object, so it counts as unreadable all
    // the same.
    game.Store().SetString(GameSave::KEY, "[1,2,3]");
    // Here the outer snapshot parses and the record inside it does not, which is the other way a
    // text can be unusable.
    game.Store().SetString(GameSave::KEY_BACKUP, Snapshot("not json"));
    ASSERT_TRUE(game.Load());
    EXPECT_EQ(game.GameModel()->LevelNumber(), 1);
    EXPECT_EQ(game.Store().GetString(GameSave::KEY_DAMAGED), "an earlier one");
    EXPECT_EQ(game.Store().GetString(std::string(GameSave::KEY_DAMAGED) + "_2"), "[1,2,3]");
    EXPECT_EQ(game.Store().GetString(std::string(GameSave::KEY_DAMAGED) + "_3"), Snapshot("not json"));
    EXPECT_TRUE(log.Contains("the game starts from the beginning"));
    EXPECT_TRUE(GameSave::Load() != nullptr) << "a fresh snapshot was written at the end of loading";
}

// Hostile or damaged records load what they can: every bad field is refused or left out with an
// error, and the game plays from what is left.
TEST(GameSave, BadFieldsAreLeftOutAndTheRestLoads) {
    struct Case {
        const char* Name;
        std::string Record;
        int Level;
        double Sessions;  // as loaded, before this run's session is added
    };
    // 200,000 brackets that are correctly balanced, so depth is the sole reason to refuse them.
    // The whole text is refused, which is why that case starts at level 1 although a good region 2
    // comes first.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The expected level is the first usable region: with "2" as text followed by the number 4,
    // the game resumes at 4. A refused session count leaves 0 rather than a repaired value, so -9
    // does not turn into 9.
    const std::vector<Case> cases = {
        {"wrong types",
         R"({"_params":"many","_datas":[{"_region":"2"},{"_region":4}],"_tutorialId":[],"_firstSessionStartStr":5})",
         4, 0},
        {"a huge region", R"({"_datas":[{"_region":1e300},{"_region":5}]})", 5, 0},
        // JSON has no infinity: a number past double range makes the text unreadable as a whole.
        {"an infinite session count",
         R"({"_params":[{"_value":1e999,"_sourceValue":1e999,"_type":4,"_level":1}],"_datas":[{"_region":2}]})",
         1, 0},
        {"a session count too big to count",
         R"({"_params":[{"_value":1e308,"_sourceValue":1e308,"_type":4,"_level":1}],"_datas":[{"_region":2}]})",
         2, 1e308},
        {"a region below 1 before a good one", R"({"_datas":[{"_region":0},{"_region":-3},{"_region":6}]})",
         6, 0},
        {"an unknown parameter type",
         R"({"_params":[{"_value":9,"_sourceValue":9,"_type":77,"_level":1},{"_value":3,"_sourceValue":3,"_type":4,"_level":1}],"_datas":[{"_region":2}]})",
         2, 3},
        {"a level below 1",
         R"({"_params":[{"_value":9,"_sourceValue":9,"_type":4,"_level":-2}],"_datas":[{"_region":2}]})", 2,
         0},
        {"a negative session count",
         R"({"_params":[{"_value":-9,"_sourceValue":-9,"_type":4,"_level":1}],"_datas":[{"_region":2}]})", 2,
         0},
        {"an unknown progress state",
         R"({"_progresses":[{"_state":42,"_type":2}],"_datas":[{"_region":6,"_progresses":[{"_state":-1}]}]})",
         6, 0},
        {"entries that are not objects", R"({"_params":[1,null],"_datas":[7,{"_region":2,"_params":["x"]}]})",
         2, 0},
        {"nesting 100,000 deep", R"({"_datas":[{"_region":2}],"_deep":)" + deep + "}", 1, 0},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        Testing::Harness game;
        game.Store().SetString(GameSave::KEY, Snapshot(c.Record));
        ASSERT_TRUE(game.Load()) << c.Name;
        auto model = game.GameModel();
        EXPECT_EQ(model->LevelNumber(), c.Level) << c.Name;
        // Adding 1 to 1e308 gives 1e308 again in a double, so the exact comparison holds for the
        // huge count as well.
        EXPECT_EQ(Sessions(*model), c.Sessions + 1) << c.Name;
        // True just for the 1e308 case. The others must leave a message about the snapshot, so
        // that dropped data does not go unnoticed.
        const bool quiet = c.Sessions > 1e300;  // nothing wrong with this one
        EXPECT_EQ(log.Contains("Snapshot") || log.Contains("snapshot"), !quiet) << c.Name;
    }
}

// A record that parses but holds no level the game can resume would start the player from level 1:
// it is as good as unreadable. It is set aside, the game goes on from the backup, and no later save
// lets it take the backup's place.
TEST(GameSave, ASnapshotWithoutAPlayableLevelIsSetAsideAndTheBackupLoaded) {
    struct Case {
        std::string Record;
        const char* Says;
    };
    // Each text names the first thing that rules the record out, with the value as it was stored.
    // 4294967296 is 2 to the power of 32 and would become 0 if it were cut to 32 bits, so the
    // range has to be checked before converting. A region given twice is refused even though its
    // first value, 3, would be playable.
    const std::vector<Case> cases = {
        {R"({"_datas":[{"_region":0}]})", "_datas[0]: '_region' is 0"},
        {R"({"_datas":[{"_region":-3}]})", "'_region' is -3"},
        {R"({"_datas":[{"_region":"7"}]})", "'_region' is \"7\""},
        {R"({"_datas":[{"_region":1e308}]})", "'_region' is 1e+308"},
        {R"({"_datas":[{"_region":4294967296}]})", "'_region' is 4294967296"},
        {R"({"_datas":[{"_region":2.5}]})", "'_region' is 2.5"},
        {R"({"_datas":[{"_region":null}]})", "'_region' is null"},
        {R"({"_datas":[{"_region":true}]})", "'_region' is true"},
        {R"({"_datas":[{"_region":3,"_region":0}]})", "appears twice in one object"},
        {R"({"_datas":[{}]})", "'_region' is missing"},
        {R"({"_datas":[7,null,"x",[]]})", "_datas[0]: it is number instead of an object"},
        {R"({"_datas":[]})", "'_datas' is empty"},
        {R"({"_datas":{"_region":3}})", "'_datas' is object instead of a list"},
        {R"({"_datas":"3"})", "'_datas' is string instead of a list"},
        {R"({"_datas":null})", "'_datas' is null instead of a list"},
        {R"({})", "'_datas' is missing"},
        {Record(0), "'_region' is 0"},
    };
    // Region 5 with 8 sessions differs from the values in the cases, so level 5 and 9 sessions can
    // only come from the backup plus this run.
    const std::string backup = Snapshot(Record(5, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Record);
        Engine::LogCapture log;
        Testing::Harness game;
        const std::string damaged = Snapshot(c.Record);
        game.Store().SetString(GameSave::KEY, damaged);
        game.Store().SetString(GameSave::KEY_BACKUP, backup);
        ASSERT_TRUE(game.Load());
        EXPECT_EQ(game.GameModel()->LevelNumber(), 5);
        EXPECT_EQ(Sessions(*game.GameModel()), 9);
        EXPECT_EQ(game.Store().GetString(GameSave::KEY_DAMAGED), damaged);
        // The save at the end of loading would normally move the slot's text to the backup. Doing
        // so with the damaged one would destroy the copy the game has just resumed from.
        EXPECT_EQ(game.Store().GetString(GameSave::KEY_BACKUP), backup)
            << "the start-up save keeps the backup";
        EXPECT_TRUE(log.Contains(c.Says));
        EXPECT_TRUE(log.Contains("the game goes on from the backup"));

        // Written over the snapshot while the game runs, the text still never reaches the backup.
        game.Store().SetString(GameSave::KEY, damaged);
        // Called directly first and then through Save, because both paths must refuse a text
        // without a playable level.
        GameSave::Backup();
        EXPECT_EQ(game.Store().GetString(GameSave::KEY_BACKUP), backup);
        GameSave::Save();
        EXPECT_EQ(game.Store().GetString(GameSave::KEY_BACKUP), backup);
        ASSERT_NE(GameSave::Load(), nullptr);
        EXPECT_EQ(GameSave::Load()->Game->GetCurrentRegion(), 5);
    }
}

// Damage of every kind to a real snapshot: bytes changed, cut off, repeated. Loading never fails
// to finish and always leaves the game on a level it can play.
TEST(GameSave, RandomlyDamagedSnapshotsAlwaysLoadToAPlayableState) {
    std::string text;
    {
        // The inner scope ends this game before the rounds create their own. Its loading rewrites
        // the handmade snapshot, so the text to damage is one the game itself wrote.
        Testing::Harness game;
        game.Store().SetString(GameSave::KEY, Snapshot(Record(3, 4)));
        ASSERT_TRUE(game.Load());
        text = game.Store().GetString(GameSave::KEY);
    }
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 random(20240307);
    Engine::LogCapture log;
    for (int round = 0; round < 150; ++round) {
        std::string damaged = text;
        const int edits = 1 + static_cast<int>(random() % 4);
        // A cut at position 0 leaves nothing, and the next remainder by size would then divide by
        // zero, so the edits stop there.
        for (int e = 0; e < edits && !damaged.empty(); ++e) {
            const std::size_t at = random() % damaged.size();
            switch (random() % 4) {
                case 0:
                    damaged[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    damaged.resize(at);
                    break;
                case 2:
                    // Repeats up to 15 bytes in place. substr returns a separate string, so the
                    // insertion does not read from the text it is moving.
                    damaged.insert(at, damaged.substr(at, random() % 16));
                    break;
                default:
                    // Favours characters that mean something in JSON, which damage the structure
                    // more often than random bytes do. There are 21 of them; index 21 is the
                    // literal's closing zero byte, so that can be written too.
                    damaged[at] = "0123456789-.e\\\"{}[],:"[random() % 22];
                    break;
            }
        }
        Testing::Harness game;
        game.Store().SetString(GameSave::KEY, damaged);
        ASSERT_TRUE(game.Load()) << damaged;
        EXPECT_GE(game.GameModel()->LevelNumber(), 1) << damaged;
        ASSERT_NE(game.Map(), nullptr) << damaged;
    }
}

// The form is month, day, year with fixed widths. Format must give back the parsed text exactly,
// and Parse refuses near misses such as a one-digit month, February 29 in 2023, hour 24 or a
// trailing space.
TEST(SnapshotTime, WritesAndReadsTheFixedForm) {
    const auto parsed = SnapshotTime::Parse("02/29/2024 23:59:58");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(SnapshotTime::Format(*parsed), "02/29/2024 23:59:58");
    for (const char* bad :
         {"", "2/29/2024 23:59:58", "02/30/2024 10:00:00", "02/29/2023 10:00:00", "13/01/2024 10:00:00",
          "01/01/2024 24:00:00", "01/01/2024 10:00:00 ", "01-01-2024 10:00:00", "aa/bb/cccc dd:ee:ff"}) {
        EXPECT_FALSE(SnapshotTime::Parse(bad).has_value()) << bad;
    }
    // 24 * 3 - 1 is 71 hours, or two days and 23 hours. The unfinished third day is dropped, so
    // the result is 2.
    const auto later = *parsed + std::chrono::hours(24 * 3 - 1);
    EXPECT_EQ(SnapshotTime::WholeDaysBetween(*parsed, later), 2);
}

}  // namespace
