/*
 * Moves the player's progress between the game model and the key-value store. A save turns a
 * snapshot into text in a shared buffer, copies the text it replaces to the backup slot if that
 * one is readable, and then overwrites the main slot. Loading at start-up tries the main text,
 * then the backup, and moves a text that fails to a numbered key of its own before its slot is
 * reused. The text buffer, the checker and the last loaded snapshot are static, so calls must not
 * overlap.
 */
#include "game/Saves/GameSave.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonTextWriter.h"
#include "engine/Store/KeyValueStore.h"
#include "game/Model/GameModel.h"
#include "game/Saves/CitySnapshot.h"
#include "game/Saves/SnapshotRanges.h"
#include "korvel/Model/Models.h"

namespace Game::Saves {

using Model::Numbers::BigNumber;
using Model::Numbers::GameParam;
using Model::Numbers::GameProgress;

namespace {

using Json = nlohmann::ordered_json;

// A returning player last saved on a day gone by (1 January 2025, 12:00 UTC), so the game starts a new
// day's session for them as it would for a real one.
constexpr SnapshotTime::TimePoint kReturningPlayersLastSave{std::chrono::seconds(1735732800)};

// A linear search in which the first match wins, so a second entry of the same type is never
// reached. Entries are dereferenced unchecked: the list must hold no nulls.
template <class T>
std::shared_ptr<T> FirstOfType(const std::vector<std::shared_ptr<T>>& list, Enums::GameParamType type) {
    auto it =
        std::find_if(list.begin(), list.end(), [type](const auto& item) { return item->Type() == type; });
    return it != list.end() ? *it : nullptr;
}

Engine::KeyValueStore& Store() {
    return Engine::KeyValueStore::Current();
}

// Reads a snapshot text; on failure says why.
std::shared_ptr<CitySnapshot> Read(const std::string& text, std::string& why) {
    Json json;
    if (!Engine::JsonText::Parse(text, json, why)) {
        return nullptr;
    }
    if (!json.is_object()) {
        why = fmt::format("it is {} instead of an object", json.type_name());
        return nullptr;
    }
    auto snapshot = std::make_shared<CitySnapshot>();
    Engine::JsonReader reader(json, std::string(GameSave::KEY));
    reader(nullptr, *snapshot);
    // The read itself returns nothing; a failure shows only in the snapshot's own error text, so
    // this has to be asked after the reader has run.
    if (!snapshot->ReadError().empty()) {
        why = snapshot->ReadError();
        return nullptr;
    }
    return snapshot;
}

}  // namespace

void GameSave::Save() {
    auto game = Korvel::Model::Models::Get<Model::GameModel>();
    if (game == nullptr) {
        Engine::Log::Error("Nothing to save: no game model is registered");
        return;
    }
    // One snapshot for every save, so that its texts keep their room from one save to the next.
    static CitySnapshot snapshot;
    snapshot.Time = std::chrono::system_clock::now();
    snapshot.Game = std::move(game);
    Save(snapshot);
    // The static snapshot outlives this call; without this reset it would keep the model alive
    // until the next save.
    snapshot.Game = nullptr;
}

void GameSave::Save(CitySnapshot& snapshot) {
    Engine::JsonTextWriter writer(_text);
    writer(nullptr, snapshot);
    // Room for a later save a little longer than this one (the play time, the level number grown).
    _text.reserve(_text.size() + _text.size() / 2);
    Engine::KeyValueStore& store = Store();
    // `previous` points at the stored text itself, so it is checked and copied to the backup
    // before the new text is written under KEY.
    if (const std::string* previous = store.Find(KEY); previous != nullptr && _check.IsReadable(*previous)) {
        store.SetString(KEY_BACKUP, *previous);
    }
    store.SetString(KEY, _text);
    // One flush covers both slots.
    store.Save();
}

// Builds a new game model set to `level` and sends it down the same path as an ordinary save, so
// readable progress already stored moves to the backup slot.
void GameSave::SaveAtLevel(std::int32_t level) {
    CitySnapshot snapshot;
    snapshot.Time = kReturningPlayersLastSave;
    snapshot.Game = std::make_shared<Model::GameModel>();
    snapshot.Game->SetGameData(level);
    Save(snapshot);
}

bool GameSave::Exists() {
    return Store().Has(KEY);
}

bool GameSave::BackupExists() {
    return Store().Has(KEY_BACKUP);
}

std::shared_ptr<CitySnapshot> GameSave::Load() {
    if (!Exists()) {
        return nullptr;
    }
    std::string why;
    auto snapshot = Read(Store().GetString(KEY), why);
    if (snapshot == nullptr) {
        Engine::Log::Error("The saved progress under \"{}\" cannot be read: {}", KEY, why);
        return nullptr;
    }
    // Reached only on success: a failed load leaves the earlier snapshot in place. The caller and
    // `_lastLoaded` share one object, so a change made through either is seen by both.
    _lastLoaded = snapshot;
    return snapshot;
}

void GameSave::DeleteSave() {
    Store().DeleteKey(KEY);
    Store().Save();
}

void GameSave::Backup() {
    if (!Exists()) {
        return;
    }
    // Find cannot give null here, because Exists has just found the same key.
    const std::string& text = *Store().Find(KEY);
    if (!_check.IsReadable(text)) {
        Engine::Log::Error(
            "The saved progress under \"{}\" cannot be read, so it does not replace the backup", KEY);
        return;
    }
    Store().SetString(KEY_BACKUP, text);
    Store().Save();
}

void GameSave::Restore() {
    if (!BackupExists()) {
        return;
    }
    // Overwrites whatever is under KEY, which is why LoadOrRestore sets the unreadable text aside
    // first. The backup keeps its own copy.
    Store().SetString(KEY, Store().GetString(KEY_BACKUP));
    Store().Save();
}

std::string GameSave::AsideKey(std::string_view base, const std::string& text) {
    std::string key(base);
    // With text A under "snapshot_damaged" and nothing under "snapshot_damaged_2", text A gets the
    // first key again and a different text B gets the second.
    for (int n = 2; Store().Has(key) && Store().GetString(key) != text; ++n) {
        key = fmt::format("{}_{}", base, n);
    }
    return key;
}

std::string GameSave::SetAside(std::string_view key) {
    Engine::KeyValueStore& store = Store();
    std::string text = store.GetString(key);
    std::string aside = AsideKey(KEY_DAMAGED, text);
    // The text is moved only after AsideKey has compared it, and the old key is deleted only once
    // the new one holds the text.
    store.SetString(aside, std::move(text));
    store.DeleteKey(key);
    store.Save();
    return aside;
}

void GameSave::KeepNewerSnapshot(std::int32_t version) {
    Engine::KeyValueStore& store = Store();
    std::string text = store.GetString(KEY);
    const std::string kept = AsideKey(KEY_NEWER, text);
    // When the key is already taken, AsideKey stopped there because it holds this very text, so
    // there is nothing to write.
    if (!store.Has(kept)) {
        store.SetString(kept, std::move(text));
        store.Save();
    }
    Engine::Log::Warning(
        "The saved progress was written by a newer version of the game (save format {}, this game writes "
        "{}); it is kept as it is under \"{}\", and the game goes on from what this version understands",
        version, CitySnapshot::kFormatVersion, kept);
}

std::shared_ptr<CitySnapshot> GameSave::LoadAtStartUp() {
    auto snapshot = LoadOrRestore();
    // KeepNewerSnapshot reads the text under KEY, which at this point is still the one just
    // loaded, whether it was the original or the restored backup.
    if (snapshot != nullptr && snapshot->Version > CitySnapshot::kFormatVersion) {
        KeepNewerSnapshot(snapshot->Version);
    }
    return snapshot;
}

std::shared_ptr<CitySnapshot> GameSave::LoadOrRestore() {
    if (!Exists()) {
        DeleteSave();
        return nullptr;
    }
    if (auto snapshot = Load()) {
        return snapshot;
    }
    const std::string aside = SetAside(KEY);
    if (!BackupExists()) {
        Engine::Log::Error(
            "The unreadable snapshot is kept under \"{}\"; there is no backup, so the game "
            "starts from the beginning",
            aside);
        return nullptr;
    }
    Restore();
    if (auto snapshot = Load()) {
        Engine::Log::Error("The unreadable snapshot is kept under \"{}\"; the game goes on from the backup",
                           aside);
        return snapshot;
    }
    // KEY now holds the restored backup text, so the same key is set aside a second time. If both
    // texts are identical, `aside` and `backupAside` name the same key.
    const std::string backupAside = SetAside(KEY);
    Engine::Log::Error(
        "The unreadable snapshot is kept under \"{}\" and its unreadable backup under \"{}\"; "
        "the game starts from the beginning",
        aside, backupAside);
    return nullptr;
}

void GameSave::CopyFrom(std::vector<std::shared_ptr<GameParam>>& destination,
                        const std::vector<std::shared_ptr<GameParam>>& source) {
    for (const auto& stored : source) {
        // The search covers entries appended earlier in this loop, so two stored entries of one
        // type are applied to the same parameter, in order.
        auto param = FirstOfType(destination, stored->Type());
        if (param == nullptr) {
            param = destination.emplace_back(std::make_shared<GameParam>(stored->Type()));
        }
        param->CopyFrom(*stored);
    }
}

void GameSave::CopyFrom(std::vector<std::shared_ptr<GameProgress>>& destination,
                        const std::vector<std::shared_ptr<GameProgress>>& source) {
    for (const auto& stored : source) {
        auto progress = FirstOfType(destination, stored->Type());
        if (progress == nullptr) {
            // The new progress gets a BigNumber built for it from the stored target, and shares
            // ownership with the list, so the CopyFrom below fills the entry just appended.
            progress = destination.emplace_back(std::make_shared<GameProgress>(
                stored->Type(), std::make_shared<BigNumber>(stored->TargetValue()), stored->Looped()));
        }
        progress->CopyFrom(*stored);
    }
}

}  // namespace Game::Saves
