#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Store/KeyValueStore.h"

namespace Engine {

// What opening the player's store came to, on any platform.
enum class StoreOpenStatus : int32_t {
    None = 0,
    Opened = 1,  // the player's stored data is open and held for this run
    InUse = 2,   // another running game (or another program) holds the player's data: the game stops
    // The stored data cannot be used: the game plays on with a store in memory, nothing is saved.
    Unusable = 3,
    // The stored data can only be read: the game plays on from its values in memory, nothing is saved.
    ReadOnly = 4,
};

struct StoreOpening {
    StoreOpenStatus Status = StoreOpenStatus::None;
    // The store to play with: the stored one when Opened, one in memory when Unusable (empty) or
    // ReadOnly (with the values read), null when InUse.
    std::unique_ptr<KeyValueStore> Store;
    // What is wrong and where, already logged as an error; empty when Opened.
    std::string Message;
};

}  // namespace Engine
