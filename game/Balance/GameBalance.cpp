/*
 * Binds the tuning values to their keys in the asset, corrects those that would stall the game,
 * and answers two lookups on the loaded rows. Fields names each value for the visitor;
 * OnAfterDeserialize then repairs four of them in place and logs each repair. The remaining values
 * are used as the asset gives them.
 */
#include "game/Balance/GameBalance.h"

#include "engine/Core/Log.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Game::Balance {
namespace {

// Values the game divides by or indexes with: below 1 they would stop it, so they are held at 1.
void KeepAtLeastOne(const GameBalance& balance, const char* field, std::int32_t& value) {
    if (value < 1) {
        Engine::Log::Error("Asset '{}': {} is {}, it must be at least 1; the game uses 1", balance.Path(),
                           field, value);
        value = 1;
    }
}

// A speed of 0 or less leaves every unit standing at its house's door, and the level can be neither
// won nor lost.
void KeepMoving(const GameBalance& balance, const char* field, float& speed, float fallback) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // replaced as well.
    if (!(speed > 0.0f)) {
        Engine::Log::Error("Asset '{}': {} is {}, it must be above 0; the game uses {}", balance.Path(),
                           field, speed, fallback);
        speed = fallback;
    }
}

}  // namespace

void GameBalance::Fields(Engine::FieldVisitor& v) {
    // The scalar values come from the balance workbook's key/value sheet.
    v.Attributes(Engine::TableSheetNameAttribute{"Constants"});
    // The strings are the keys of the data and the spelling counts, also where it is odd, as in
    // SpeedBoostDutration: changing a string here without changing the asset would cut the field
    // off from its value.
    v("MaxLevels", MaxLevels);
    v("UnitSpeed", UnitSpeed);
    v("EnergyUnitSpeed", EnergyUnitSpeed);
    v("UnitSpawnDelay", UnitSpawnDelay);
    v("EnergyUnitSpawnDelay", EnergyUnitSpawnDelay);
    v("UnitDestinationOffset", UnitDestinationOffset);
    v("SpeedBoost", SpeedBoost);
    v("SpeedBoostDutration", SpeedBoostDutration);
    v("DistanceBetweenUnit", DistanceBetweenUnit);
    v("MaxPointDisatence", MaxPointDisatence);
    v("MaxHouseLevel", MaxHouseLevel);
    v("GrowDelta", GrowDelta);
    v("HouseVisuals", HouseVisuals);
    v("GrowUpDelay", GrowUpDelay);
    v("ActiveRoad", ActiveRoad);
    v("IncreaseLight", IncreaseLight);
    v("CompleteLevelDelay", CompleteLevelDelay);
    v("Progressions", Progressions);
    v("CountPopScale", CountPopScale);
    v("CountPopDuration", CountPopDuration);
    v("FloorRiseDuration", FloorRiseDuration);
    v("LightGrowDuration", LightGrowDuration);
    v("CompleteBounceScale", CompleteBounceScale);
    v("CompleteBounceDuration", CompleteBounceDuration);
    v("ArrowPulseScale", ArrowPulseScale);
    v("ArrowPulseDuration", ArrowPulseDuration);
}

void GameBalance::OnAfterDeserialize() {
    KeepAtLeastOne(*this, "MaxLevels", MaxLevels);
    KeepAtLeastOne(*this, "MaxHouseLevel", MaxHouseLevel);
    KeepMoving(*this, "UnitSpeed", UnitSpeed, DefaultUnitSpeed);
    KeepMoving(*this, "EnergyUnitSpeed", EnergyUnitSpeed, DefaultEnergyUnitSpeed);
}

bool GameBalance::IsLevelCap(Enums::GameParamType type, std::int32_t currentLevel) const {
    const Progression* row = Progression::Find(Progressions, type);
    // With a LevelCap of 10, level 9 gives false and level 10 gives true. Without a row the cap is
    // taken as 0, so level 0 already gives true.
    return currentLevel >= (row != nullptr ? row->LevelCap : 0);
}

const HouseVisual& GameBalance::GetHouseVisual(Model::House::HouseType type) const {
    // Static because the method returns a reference, which must outlive the call. A reference to a
    // found row, in contrast, lasts only as long as HouseVisuals is left unchanged.
    static const HouseVisual kNoMaterials;
    for (const HouseVisual& visual : HouseVisuals) {
        if (visual.HouseType == type) {
            return visual;
        }
    }
    return kNoMaterials;
}

}  // namespace Game::Balance
