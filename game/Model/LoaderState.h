/*
 * Orders the start-up stages; each value also indexes the loader's stage weights.
 */
#pragma once

#include <cstdint>

namespace Game::Model {

enum class LoaderState : int32_t {
    None = 0,
    Started = 1,
    InitializingComponents = 2,
    LoadingSave = 3,
    Finishing = 4,
    Finished = 5,
};

}  // namespace Game::Model
