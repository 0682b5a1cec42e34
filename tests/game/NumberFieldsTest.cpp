#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonWriter.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/GameHouses.h"
#include "game/GameTypes.h"
#include "game/Model/GameModel.h"
#include "game/Saves/CitySnapshot.h"
#include "game/Saves/GameSave.h"
#include "tests/testing/Harness.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Json = nlohmann::ordered_json;

// What a reader makes of a JSON value: the record it read, written back as JSON; the errors it
// logged.
using Reader = std::function<Json(const Json& input)>;

struct Source {
    const char* Name;
    Json Base;  // a well-formed value of the kind the game reads
    Reader Read;
    const char* Names;  // the text every refusal names: the file or the store key
    // Fields that take a number and convert it as their reader documents, with the value they hold.
    std::map<std::string, Json> Converted;
};

Json Parse(const std::string& text) {
    Json json;
    std::string error;
    EXPECT_TRUE(Engine::JsonText::Parse(text, json, error)) << error;
    return json;
}

Json FileJson(const std::string& relative) {
    Json json;
    std::string error;
    EXPECT_TRUE(
        Engine::JsonText::ParseFile((Testing::Harness::ProjectAssets() / relative).string(), json, error))
        << error;
    return json;
}

// A snapshot's game record, read at start-up as the game reads it, and written back.
Json ReadGameRecord(const Json& record) {
    Engine::MemoryKeyValueStore store;
    Engine::KeyValueStore* previous = Engine::KeyValueStore::SetCurrent(&store);
    Json snapshot = {{"Version", 0},
                     {"_gameStr", Engine::JsonText::Dump(record)},
                     {"_timeStr", "03/07/2024 18:05:09"},
                     {"_versionStr", "1"}};
    store.SetString(Game::Saves::GameSave::KEY, Engine::JsonText::Dump(snapshot));
    auto loaded = Game::Saves::GameSave::Load();
    Json written;
    if (loaded != nullptr && loaded->Game != nullptr) {
        Engine::JsonWriter writer;
        writer(nullptr, *loaded->Game);
        written = writer.Result();
    }
    Engine::KeyValueStore::SetCurrent(previous);
    return written;
}

// A settings asset read as the resource store reads its file at start-up, and written back. The
// file sits in a copy of the assets folder (links to the project's own files beside it).
template <class Asset>
Reader ReadAsset(const char* name) {
    return [name](const Json& json) {
        Testing::TempDir folder;
        for (const auto& entry : std::filesystem::directory_iterator(Testing::Harness::ProjectAssets())) {
            if (entry.path().stem() != name) {
                std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
            }
        }
        std::ofstream(folder / (std::string(name) + ".json")) << json.dump(2);
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(folder.Path().string());
        Json written;
        if (auto* asset = Engine::Resources::Load<Asset>(name)) {
            Engine::JsonWriter writer;
            writer(nullptr, *asset);
            written = writer.Result();
        }
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(Testing::Harness::ProjectAssets().string());
        return written;
    };
}

// Every number in the value, by its JSON pointer.
void Numbers(const Json& value, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
    if (value.is_number()) {
        out.push_back(at);
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            Numbers(item, at / key, out);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            Numbers(value[i], at / i, out);
        }
    }
}

bool SameNumber(const Json& a, const Json& b) {
    if (!a.is_number() || !b.is_number()) {
        return false;
    }
    const double x = a.get<double>();
    const double y = b.get<double>();
    return x == y || std::abs(x - y) <= 1e-6 * std::max(std::abs(x), std::abs(y));
}

// Each number field of every reader of outside numbers, given values no author or save should hold:
// either refused with one error naming the file or key and the field (which then does not take the
// value), or taken as the same number. A flag or a text never passes for a number.
TEST(NumberFieldsTest, EveryNumberFieldRefusesOrKeepsOddValuesAndNamesTheField) {
    Game::RegisterTypes();
    const std::vector<Source> sources = {
        {"the snapshot's game record",
         Parse(
             R"({"_serializedFlags":0,"_params":[{"_sourceValue":2,"_value":2,"_boostK":1.0,"_type":4,"_level":1},)"
             R"({"_sourceValue":0.0,"_value":0.0,"_boostK":1.0,"_type":3,"_level":1}],"_progresses":[],)"
             R"("_datas":[{"_region":3,"_params":[{"_sourceValue":4,"_value":4,"_boostK":1,"_type":1,"_level":2}],)"
             R"("_progresses":[{"_target":{"_sourceValue":5,"_value":5,"_boostK":1},"_current":{"_sourceValue":1,)"
             R"("_value":1,"_boostK":1},"_deltaK":{"_sourceValue":1,"_value":1,"_boostK":1},"_looped":true,)"
             R"("_state":1,"_type":2}]}],"_tutorialId":2,"_tutorialStep":5,"_last24SessionDay":0,)"
             R"("_firstSessionStartStr":"01/02/2024 10:00:00"})"),
         ReadGameRecord,
         "napshot",
         // The flag set keeps only the flags the game declares (none yet): other bits read as none.
         {{"/_serializedFlags", 0}}},
        {"GameBalance.json",
         FileJson("GameBalance.json"),
         ReadAsset<Game::Balance::GameBalance>("GameBalance"),
         "GameBalance",
         {}},
        {"GameHouses.json",
         FileJson("GameHouses.json"),
         ReadAsset<Game::Balance::GameHouses>("GameHouses"),
         "GameHouses",
         {}},
    };
    const std::vector<std::string> odd = {"1e10", "18446744073709551616", "-1", "2.9", "true", "\"10\""};
    int refused = 0;
    int taken = 0;
    for (const Source& source : sources) {
        std::vector<Json::json_pointer> fields;
        Numbers(source.Base, Json::json_pointer(), fields);
        ASSERT_FALSE(fields.empty()) << source.Name;
        for (const auto& field : fields) {
            for (const std::string& text : odd) {
                SCOPED_TRACE(fmt::format("{} {} = {}", source.Name, field.to_string(), text));
                Json input = source.Base;
                const Json value = Parse(text);
                input[field] = value;
                LogCapture log;
                const Json written = source.Read(input);
                const int errors = log.Count(LogLevel::Error);
                const bool holds = written.contains(field) && SameNumber(written[field], value);
                if (auto converted = source.Converted.find(field.to_string());
                    errors == 0 && converted != source.Converted.end()) {
                    EXPECT_TRUE(written.contains(field) && written[field] == converted->second);
                    ++taken;
                    continue;
                }
                if (errors == 0) {
                    EXPECT_TRUE(holds) << "taken without an error, but not as the number given: "
                                       << (written.contains(field) ? written[field].dump() : "absent");
                    ++taken;
                    continue;
                }
                ++refused;
                EXPECT_EQ(errors, 1) << "one error per refused field";
                ASSERT_FALSE(log.Entries().empty());
                const std::string& message = log.Entries().front().Message;
                EXPECT_NE(message.find(source.Names), std::string::npos) << message;
                EXPECT_NE(message.find(field.back()), std::string::npos) << "names the field: " << message;
                EXPECT_FALSE(holds) << "refused, yet taken: " << message;
            }
        }
    }
    std::printf("%d odd numbers refused with the field named, %d taken as given\n", refused, taken);
}

}  // namespace
