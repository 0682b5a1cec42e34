/*
 * Keeps the player's texts in memory and tracks which of them still have to be written. Sets and
 * deletes change _values at once and note the key in _changes; Save passes those notes to the
 * derived store's Commit and, on success, moves them to _saved, where their memory waits for the
 * next change of the same key. The current store is a plain global pointer that owns nothing.
 */
#include "engine/Store/KeyValueStore.h"

#include <cassert>

#include "engine/Core/Log.h"
#include "engine/Store/MemoryKeyValueStore.h"

namespace Engine {
namespace {

KeyValueStore* g_current = nullptr;

// A text that grows keeps half its length again as room, so that the next text a few bytes longer
// (a save after the play time gained a digit) takes no new memory.
void AssignWithRoom(std::string& kept, std::string_view value) {
    // A first text of 100 bytes reserves 150, so growing to 120 later takes no new memory.
    if (value.size() > kept.capacity()) {
        kept.reserve(value.size() + value.size() / 2);
    }
    kept.assign(value);
}

}  // namespace

bool KeyValueStore::Has(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    return it != _values.end() ? it->second : std::string(defaultValue);
}

const std::string* KeyValueStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it != _values.end() ? &it->second : nullptr;
}

std::optional<std::string>& KeyValueStore::ChangeOf(std::string_view key) {
    if (auto it = _changes.find(key); it != _changes.end()) {
        return it->second;
    }
    if (auto it = _saved.find(key); it != _saved.end()) {
        // extract moves the map node itself, so neither the key nor the text's memory is allocated
        // anew. The entry still holds what was last saved, so the caller must overwrite or reset
        // it.
        return _changes.insert(_saved.extract(it)).position->second;
    }
    return _changes.emplace(std::string(key), std::nullopt).first->second;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), std::string()).first;
    }
    AssignWithRoom(it->second, value);
    std::optional<std::string>& change = ChangeOf(key);
    if (!change) {
        change.emplace();
    }
    AssignWithRoom(*change, value);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
    }
    // Recorded even when the key was absent, so the next Save still commits a deletion.
    ChangeOf(key).reset();
}

StoreResult KeyValueStore::Save() {
    if (_changes.empty()) {
        return StoreResult::Success();
    }
    StoreResult result = Commit(_changes);
    if (!result) {
        if (!_failing) {
            Log::Error("{}", result.Error);
            _failing = true;
        }
        return result;
    }
    // merge moves over the entries whose keys _saved lacks. As no key is in both maps, that is all
    // of them, and _changes ends up empty.
    _saved.merge(_changes);
    if (_failing) {
        Log::Info("Saving the player's data works again; every change made meanwhile is saved");
        _failing = false;
    }
    return result;
}

void KeyValueStore::Restore(std::string key, std::string value) {
    _values.insert_or_assign(std::move(key), std::move(value));
}

void KeyValueStore::RestoreFrom(const KeyValueStore& other) {
    for (const auto& [key, value] : other._values) {
        _values.insert_or_assign(key, value);
    }
}

KeyValueStore& KeyValueStore::Current() {
    // Stops builds with assertions on; with NDEBUG the fallback below takes over.
    assert(g_current != nullptr && "No player data store: call KeyValueStore::SetCurrent at start-up");
    if (g_current == nullptr) {
        // Without a store nothing can be kept between runs, but the game must not fall over.
        static MemoryKeyValueStore fallback;
        static bool reported = false;
        if (!reported) {
            reported = true;
            Log::Error("No player data store was set up; progress is kept in memory only");
        }
        return fallback;
    }
    return *g_current;
}

KeyValueStore* KeyValueStore::SetCurrent(KeyValueStore* store) {
    KeyValueStore* previous = g_current;
    g_current = store;
    return previous;
}

}  // namespace Engine
