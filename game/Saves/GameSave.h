#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Model/Numbers/GameParam.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/Saves/SnapshotCheck.h"

namespace Game::Saves {

class CitySnapshot;

// The player's saved progress: one snapshot text in the key-value store (see CitySnapshot for the
// format), the snapshot before it in a backup slot, and snapshots that could not be read set aside
// under keys of their own rather than deleted. Every write is flushed to disk at once.
class GameSave {
  public:
    static constexpr std::string_view KEY = "snapshot";
    static constexpr std::string_view KEY_BACKUP = "snapshot_backup";
    // Unreadable snapshots are kept under this key (then "_2", "_3", ... when it holds another one).
    static constexpr std::string_view KEY_DAMAGED = "snapshot_damaged";
    // A snapshot written by a newer game is kept whole under this key (numbered the same way) before
    // this game rewrites it in its own format, which leaves out what only the newer game knows.
    static constexpr std::string_view KEY_NEWER = "snapshot_newer";

    GameSave() = delete;

    // Saves the registered game model as of now.
    static void Save();
    // Writes the snapshot under KEY. The text it replaces goes to the backup slot first when it is
    // readable, so the backup always holds the last good snapshot before the current one.
    static void Save(CitySnapshot& snapshot);
    static bool Exists();
    static bool BackupExists();
    // The stored snapshot, or null when there is none or it cannot be read (the reason is logged).
    // Fields out of range or of the wrong type are left out one by one, with an error each.
    static std::shared_ptr<CitySnapshot> Load();
    // The snapshot the last Load returned.
    static const std::shared_ptr<CitySnapshot>& LastLoaded() { return _lastLoaded; }
    // Removes the snapshot; the backup stays.
    static void DeleteSave();
    // Copies the snapshot's text to the backup slot, when there is a snapshot that Load would take:
    // an unreadable one never replaces a good backup.
    static void Backup();
    // Copies the backup's text to the snapshot, when there is a backup.
    static void Restore();

    // Loading at start-up, which always comes to an end: the snapshot if it can be read; otherwise it
    // is set aside (logged, never deleted) and the backup is restored and loaded; when that fails
    // too, null, and the game starts from its defaults. No snapshot at all is a first run: null.
    // A snapshot from a newer game is kept aside as it is (once) before anything rewrites it.
    static std::shared_ptr<CitySnapshot> LoadAtStartUp();

    // Merges stored parameters into live ones by type, in the source's order: a type the
    // destination lacks is appended (level 1, value 0, bound to no formula) before it takes the
    // stored value and level; destination types the source lacks stay as they are. A level that
    // changes raises LevelChanged, so a bound parameter may take its formula's value over the stored
    // one.
    static void CopyFrom(std::vector<std::shared_ptr<Model::Numbers::GameParam>>& destination,
                         const std::vector<std::shared_ptr<Model::Numbers::GameParam>>& source);
    // Merges stored progresses into live ones by type in the same way; a missing type is appended
    // with a new target of the stored target value and the stored looped flag.
    static void CopyFrom(std::vector<std::shared_ptr<Model::Numbers::GameProgress>>& destination,
                         const std::vector<std::shared_ptr<Model::Numbers::GameProgress>>& source);

  private:
    // The first of `base`, `base`_2, `base`_3, ... that holds nothing or already holds `text`, so that
    // a text kept aside on one start is not kept again on the next.
    static std::string AsideKey(std::string_view base, const std::string& text);
    // Moves the text under `key` to the damaged-snapshot keys; returns the key that holds it.
    static std::string SetAside(std::string_view key);
    // The snapshot, or the backup when the snapshot cannot be read; see LoadAtStartUp.
    static std::shared_ptr<CitySnapshot> LoadOrRestore();
    // Copies the snapshot text to the newer-game keys, unless one holds it already.
    static void KeepNewerSnapshot(std::int32_t version);

    static inline std::shared_ptr<CitySnapshot> _lastLoaded;
    // Kept from one save to the next, so that saving allocates only while the player's record grows.
    static inline std::string _text;
    static inline SnapshotCheck _check;
};

}  // namespace Game::Saves
