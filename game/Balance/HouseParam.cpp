/*
 * Copies a house row field by field, so a field added to the class must be added here as well.
 */
#include "game/Balance/HouseParam.h"

namespace Game::Balance {

HouseParam HouseParam::CopyOf(const HouseParam& source) {
    HouseParam copy;
    copy.Id = source.Id;
    copy.ActiveOnStart = source.ActiveOnStart;
    copy.TargetHouse = source.TargetHouse;
    copy.TimeToGenerate = source.TimeToGenerate;
    // Set explicitly, because a new HouseParam starts with 0.5.
    copy.SpawnDelay = 0.0f;
    copy.TargeCount = source.TargeCount;
    copy.MaxCount = source.MaxCount;
    copy.StartCount = source.StartCount;
    copy.HouseType = source.HouseType;
    return copy;
}

}  // namespace Game::Balance
