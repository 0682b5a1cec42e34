/*
 * Reads the list of levels and finds one by its map id.
 */
#include "game/Balance/GameHouses.h"

#include "engine/Serialization/FieldVisitor.h"

namespace Game::Balance {

void GameHouses::Fields(Engine::FieldVisitor& v) {
    v.Attributes(Engine::TableSheetNameAttribute{"Constants"});
    v("Levels", Levels);
}

const LevelParam* GameHouses::GetLevel(std::int32_t mapId) const {
    // Id 0 would pass the size test and wrap the index. With 3 levels, ids 1 to 3 are valid.
    if (mapId < 1 || static_cast<std::size_t>(mapId) > Levels.size()) {
        return nullptr;
    }
    return &Levels[static_cast<std::size_t>(mapId) - 1];
}

}  // namespace Game::Balance
