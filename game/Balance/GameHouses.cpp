/*
 * Loads the houses of the levels, brings their counts into range and finds a level by map id.
 * OnAfterDeserialize walks the houses in asset order with a running total per level, so an earlier
 * source gets its units before a later one. Repairs are made in place and logged with the position
 * of the house.
 */
#include "game/Balance/GameHouses.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Game::Balance {

void GameHouses::Fields(Engine::FieldVisitor& v) {
    v.Attributes(Engine::TableSheetNameAttribute{"Constants"});
    v("Levels", Levels);
}

void GameHouses::OnAfterDeserialize() {
    for (std::size_t l = 0; l < Levels.size(); ++l) {
        std::int64_t levelUnits = 0;  // wide: many sources of the most each do not overflow it
        for (std::size_t h = 0; h < Levels[l].houses.size(); ++h) {
            HouseParam& house = Levels[l].houses[h];
            const auto where = [&](const char* field) {
                return fmt::format("Asset '{}': Levels[{}].houses[{}] (house {}): {} is", Path(), l, h,
                                   house.Id, field);
            };
            if (house.MaxCount < 1) {
                Engine::Log::Error("{} {}, it must be at least 1; the game uses {}", where("MaxCount"),
                                   house.MaxCount, HouseParam::DefaultMaxCount);
                house.MaxCount = HouseParam::DefaultMaxCount;
            }
            // StartCount is checked and added to the total just for houses active on start; for
            // the others only MaxCount is held.
            if (!house.ActiveOnStart) {
                continue;
            }
            if (house.StartCount < 1) {
                Engine::Log::Error("{} {}, a source needs at least 1 unit to send; the game uses {}",
                                   where("StartCount"), house.StartCount, HouseParam::DefaultStartCount);
                house.StartCount = HouseParam::DefaultStartCount;
            } else if (house.StartCount > HouseParam::MaxSourceUnits) {
                Engine::Log::Error("{} {}, a source sends at most {} units; the game uses {}",
                                   where("StartCount"), house.StartCount, HouseParam::MaxSourceUnits,
                                   HouseParam::MaxSourceUnits);
                house.StartCount = HouseParam::MaxSourceUnits;
            }
            // With 19,990 units already counted, 10 are left and a source of 50 is cut to 10. The
            // next source finds 0 left and still gets 1, so the total may pass MaxLevelUnits by
            // one for each further source.
            const std::int64_t left = std::max<std::int64_t>(MaxLevelUnits - levelUnits, 1);
            if (house.StartCount > left) {
                Engine::Log::Error(
                    "{} {}, past the {} units all sources of a level may send; the game uses {}",
                    where("StartCount"), house.StartCount, MaxLevelUnits, left);
                // The cast loses nothing, because left is smaller than StartCount here, which is
                // itself 32 bits wide.
                house.StartCount = static_cast<std::int32_t>(left);
            }
            levelUnits += house.StartCount;
        }
    }
}

const LevelParam* GameHouses::GetLevel(std::int32_t mapId) const {
    // The test against 1 comes first because a negative id would turn into a huge number in the
    // cast. With 3 levels, id 3 gives Levels[2], while 0 and 4 give null.
    if (mapId < 1 || static_cast<std::size_t>(mapId) > Levels.size()) {
        return nullptr;
    }
    return &Levels[static_cast<std::size_t>(mapId) - 1];
}

}  // namespace Game::Balance
