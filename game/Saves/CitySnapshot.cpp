/*
 * Converts the game model, save time and version to the stored texts and back. OnBeforeSerialize
 * has to run before the fields are written, and OnAfterDeserialize after they are read. A bad game
 * record leaves its reason in ReadError and Game untouched, while a bad time only logs a warning.
 */
#include "game/Saves/CitySnapshot.h"

#include <fmt/core.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/Core/Log.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonTextWriter.h"
#include "game/Model/GameModel.h"
#include "game/Saves/SnapshotRanges.h"

namespace Game::Saves {

namespace {

std::int32_t ParseVersion(const std::string& text) {
    std::int32_t version = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, version);
    // from_chars stops at the first character that is no digit, so the whole text must be used up:
    // "1" gives 1, while "1a", an empty text or a number too large gives 0.
    return error == std::errc() && at == end ? version : 0;
}

}  // namespace

CitySnapshot::CitySnapshot() = default;
CitySnapshot::~CitySnapshot() = default;

void CitySnapshot::OnBeforeSerialize() {
    if (Game != nullptr) {
        Engine::JsonTextWriter writer(_gameStr);
        writer(nullptr, *Game);
    }
    SnapshotTime::FormatInto(Time, _timeStr);
    _versionStr = std::to_string(kFormatVersion);
}

void CitySnapshot::OnAfterDeserialize() {
    Version = ParseVersion(_versionStr);
    if (auto time = SnapshotTime::Parse(_timeStr)) {
        Time = *time;
    } else {
        // Nothing in the game depends on when it was saved, so the progress is still loaded.
        Engine::Log::Warning("The snapshot's save time \"{}\" is not a date; the progress loads without it",
                             _timeStr);
    }

    nlohmann::ordered_json record;
    std::string why;
    if (!Engine::JsonText::Parse(_gameStr, record, why)) {
        _readError = fmt::format("its game record is {}", why);
        return;
    }
    // LevelProblem is asked only about a record known to be an object.
    if (!record.is_object()) {
        _readError = fmt::format("its game record is {} instead of an object", record.type_name());
        return;
    }
    if (std::string problem = SnapshotRanges::LevelProblem(record); !problem.empty()) {
        _readError = fmt::format("its game record holds no level that can be played ({})", problem);
        return;
    }
    // Runs before the reader, so the model is filled from the record as Check leaves it.
    SnapshotRanges::Check(record);
    auto game = std::make_shared<Model::GameModel>();
    Engine::JsonReader reader(record, "snapshot game record");
    reader(nullptr, *game);
    Game = std::move(game);
}

}  // namespace Game::Saves
