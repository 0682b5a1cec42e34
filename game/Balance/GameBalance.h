#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Balance/HouseVisual.h"
#include "game/Balance/Progression.h"
#include "game/Enums/GameParamType.h"
#include "game/Model/House/HouseType.h"
#include "korvel/Tools/IParsable.h"
#include "korvel/Tools/SingletonSettingsAsset.h"

namespace Game::Balance {

// The global tuning values of the gameplay, read from assets/GameBalance.json. Distances and
// heights are in scene units, times in seconds. The values below are what a file that leaves a
// field out gets.
class GameBalance final : public Korvel::Tools::SingletonSettingsAsset<GameBalance>,
                          public Korvel::Tools::IParsable {
  public:
    // Authored level maps (Maps/loc-1 ...). Levels past the last one replay the last map. At least 1.
    std::int32_t MaxLevels = 1;
    // Scene units per second of units sent by every house that is not Energy. Above 0: a speed of 0
    // or less is reported and this default taken.
    static constexpr float DefaultUnitSpeed = 2.0f;
    float UnitSpeed = DefaultUnitSpeed;
    // Scene units per second of units sent by Energy houses; above 0 in the same way.
    static constexpr float DefaultEnergyUnitSpeed = 3.0f;
    float EnergyUnitSpeed = DefaultEnergyUnitSpeed;
    // Seconds between units sent along a line by a house that is not Energy.
    float UnitSpawnDelay = 0.5f;
    // The same for Energy houses.
    float EnergyUnitSpawnDelay = 0.3f;
    // Not read by the game.
    float UnitDestinationOffset = 0.0f;
    // Not read by the game.
    float SpeedBoost = 1.0f;
    // Seconds a unit's speed boost lasts.
    float SpeedBoostDutration = 1.0f;
    // A house sends its next unit only once its newest unit is farther than this from the start of
    // the path (scene units): the spacing of a column of units.
    float DistanceBetweenUnit = 0.6f;
    // How close (scene units) a path's leading unit comes to the path's end before the path stops.
    float MaxPointDisatence = 0.3f;
    // Floors a goal house gains from empty to full; also divides its count into floors. At least 1.
    std::int32_t MaxHouseLevel = 3;
    // Height in scene units that each floor adds.
    float GrowDelta = 0.4f;
    // Looks of the houses by type; a type without a row has no materials.
    std::vector<HouseVisual> HouseVisuals;
    // Seconds between the self-filling steps of a Simple house that a unit has touched.
    float GrowUpDelay = 0.5f;
    // Asset path of the material laid over a road once a unit has crossed it; empty: none.
    std::string ActiveRoad;
    // Not read by the game.
    float IncreaseLight = 0.0f;
    // Seconds from the completion of a level to the opening of the level-complete window.
    float CompleteLevelDelay = 1.0f;
    // Formula rows of the levelled parameters. A row drives its parameter's value from its level
    // at every start-up and level change, so parameters that keep a count of their own (the
    // session count, the play time) have none.
    std::vector<Progression> Progressions;

    // How the houses and the junctions answer the player. Scales are times the authored size;
    // durations are seconds of play.
    // The count label swells to this when its house gains, and settles back over CountPopDuration.
    float CountPopScale = 1.35f;
    float CountPopDuration = 0.25f;
    // A new floor grows up out of the one below, and the roof rises onto it, over this long.
    float FloorRiseDuration = 0.35f;
    // The light swells to its next size over this long.
    float LightGrowDuration = 0.4f;
    // A goal that completes bounces up to this size and back over CompleteBounceDuration.
    float CompleteBounceScale = 1.2f;
    float CompleteBounceDuration = 0.45f;
    // A junction's arrows swell to this and back while they wait for a swipe, each swell taking
    // ArrowPulseDuration.
    float ArrowPulseScale = 1.25f;
    float ArrowPulseDuration = 0.5f;

    std::string_view TypeName() const override { return "GameBalance"; }
    void Fields(Engine::FieldVisitor& v) override;
    void OnAfterDeserialize() override;
    void OnParsed() override {}

    // Whether a parameter at this level has reached the cap of its formula row (the first row of
    // its type). Without a row every level of 0 or more counts as capped.
    bool IsLevelCap(Enums::GameParamType type, std::int32_t currentLevel) const;
    // The look of a house type: the first row of that type, or a row without materials.
    const HouseVisual& GetHouseVisual(Model::House::HouseType type) const;
};

}  // namespace Game::Balance
