#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/Saves/SnapshotTime.h"

namespace Game::Model {
class GameModel;
}

namespace Game::Saves {

// What is stored under "snapshot": when it was saved, the format version and the game model's saved
// state, itself written as JSON text inside the snapshot:
//   {"Version":0,"_gameStr":"{\"_serializedFlags\":0,...}","_timeStr":"03/07/2024
//   18:05:09","_versionStr":"1"}
class CitySnapshot {
  public:
    // The version of the stored format that this game writes; a save of a higher one comes from a
    // newer game.
    static constexpr std::int32_t kFormatVersion = 1;

    CitySnapshot();
    ~CitySnapshot();
    CitySnapshot(const CitySnapshot&) = delete;
    CitySnapshot& operator=(const CitySnapshot&) = delete;

    // The game model's state: the live model when saving; when read back, a plain record (neither
    // registered nor initialised) to merge into the live one.
    std::shared_ptr<Model::GameModel> Game;
    SnapshotTime::TimePoint Time{};
    // Read back from the stored version text: 1 for every snapshot this game writes, 0 when the text
    // is not a number.
    std::int32_t Version = 0;

    // Why the game record could not be read back; empty when it was.
    const std::string& ReadError() const { return _readError; }

    void OnBeforeSerialize();
    void OnAfterDeserialize();

    template <class V>
    void Fields(V& v) {
        v("Version", Version);
        v("_gameStr", _gameStr);
        v("_timeStr", _timeStr);
        v("_versionStr", _versionStr);
    }

  private:
    std::string _gameStr;
    std::string _timeStr;
    std::string _versionStr;
    std::string _readError;
};

}  // namespace Game::Saves
