#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// What a save came to: whether every change reached the store and, if not, why.
struct StoreResult {
    bool Ok = true;
    std::string Error;  // one line naming where the data lives and what went wrong; empty when Ok

    static StoreResult Success() { return {}; }
    static StoreResult Failure(std::string error) { return {false, std::move(error)}; }
    explicit operator bool() const { return Ok; }
};

// The player's persistent texts by key (the save snapshot, the settings, the rating markers).
// Reads and writes work on the values in memory and never fail; Save() writes every change made
// since the last successful save in one transaction, so the stored state is always the one before
// a save or the one after it, never a mix. A failed save keeps its changes for the next one.
//
// The store reports the first failure of a run of failed saves in the log itself (callers need not
// log it again) and says so again once saving works. Main thread only.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool Has(std::string_view key) const;
    // The text under the key, or defaultValue when the key is absent.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // The text under the key without copying it, or null when the key is absent; it stays valid until
    // the key is set or deleted.
    const std::string* Find(std::string_view key) const;
    // Rewriting a key reuses the room its text had, so a text of a size the key has held before is
    // stored without allocating.
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    StoreResult Save();
    // Whether some change has not reached the store yet (none made, or the last save failed).
    bool HasUnsavedChanges() const { return !_changes.empty(); }

    // The store the game runs with. The game sets it at start-up, before anything reads or writes
    // player data; tests set their own. The caller keeps ownership.
    static KeyValueStore& Current();
    // Returns the store that was current before, so a test can put it back.
    static KeyValueStore* SetCurrent(KeyValueStore* store);

  protected:
    KeyValueStore() = default;

    // Changes since the last successful save, by key: the new text, or nullopt for a deleted key.
    using Changes = std::map<std::string, std::optional<std::string>, std::less<>>;

    // Writes the changes in one transaction: all of them or, on failure, none.
    virtual StoreResult Commit(const Changes& changes) = 0;

    // Fills in a value read from the store when it is opened; it is not a change.
    void Restore(std::string key, std::string value);
    // Fills in every value of another store, as read when it was opened; none is a change.
    void RestoreFrom(const KeyValueStore& other);

  private:
    // The entry of `key` in _changes, taken from _saved when the key has been changed before.
    std::optional<std::string>& ChangeOf(std::string_view key);

    std::map<std::string, std::string, std::less<>> _values;
    Changes _changes;
    // The entries of changes already saved, kept with their room for the next change of the same
    // key; no key is in both.
    Changes _saved;
    bool _failing = false;  // the last save failed and was reported
};

}  // namespace Engine
