// A level source as the level designers write it (levels/*.level), read by the level generator; a
// level that is accepted is turned into its map template and house rows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/levelgen/LevelSource.h"
#include "app/levelgen/MapWriter.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto level = LevelGen::ParseLevel("fuzzed.level", Fuzz::Text(data, size), error);
    Fuzz::Require(level.has_value() || !error.empty(), "a refused level says why");
    if (level) {
        LevelGen::MapTemplate(*level).dump();
        LevelGen::HouseRows(*level).dump();
    }
    return 0;
}
