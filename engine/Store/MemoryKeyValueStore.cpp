/*
 * Commit only counts successful saves, or fails when _saveFailure is set; the base class already
 * holds the values.
 */
#include "engine/Store/MemoryKeyValueStore.h"

#include <fmt/core.h>

namespace Engine {

StoreResult MemoryKeyValueStore::Commit(const Changes& /*changes*/) {
    if (!_saveFailure.empty()) {
        return StoreResult::Failure(
            fmt::format("Could not save the player's data (in memory): {}", _saveFailure));
    }
    ++_saveCount;
    return StoreResult::Success();
}

}  // namespace Engine
