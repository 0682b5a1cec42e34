#pragma once

#include <string>

#include "engine/Store/KeyValueStore.h"

namespace Engine {

// A store that lives only as long as the run: for tests, and for a game whose data folder cannot be
// used (it then plays on with the values in memory). Saves succeed unless a test tells them to fail.
class MemoryKeyValueStore final : public KeyValueStore {
  public:
    MemoryKeyValueStore() = default;
    // Starts with the values of another store, for a game that may read its store but not write it.
    explicit MemoryKeyValueStore(const KeyValueStore& values) { RestoreFrom(values); }

    // Makes every save fail with this reason until it is called again with an empty one.
    void SetSaveFailure(std::string reason) { _saveFailure = std::move(reason); }
    // How many saves have written changes.
    int SaveCount() const { return _saveCount; }

  protected:
    StoreResult Commit(const Changes& changes) override;

  private:
    std::string _saveFailure;
    int _saveCount = 0;
};

}  // namespace Engine
