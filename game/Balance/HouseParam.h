#pragma once

#include <cstdint>

#include "game/Model/House/HouseType.h"

namespace Game::Balance {

// One house of a level: whether it is a source or a goal, its counts and its timings. Matched to
// the map's house view by Id.
class HouseParam {
  public:
    // Matches the id of the house view in the level's map; unique within a level.
    std::int32_t Id = 0;
    // A source: complete and lit from the start, it sends units. Otherwise the house is a goal.
    bool ActiveOnStart = false;
    // Not read by the game.
    bool TargetHouse = false;
    // Seconds between the house's own one-unit gains once a unit has reached it; 0 or less: none.
    float TimeToGenerate = 0.0f;
    // Seconds between a source's attempts to send a unit.
    float SpawnDelay = 0.5f;
    // Units a goal holds at the start.
    std::int32_t TargeCount = 0;
    // Units at which a goal is complete; the second number of the house's count label. At least 1:
    // a row with less is reported and given this default.
    static constexpr std::int32_t DefaultMaxCount = 10;
    std::int32_t MaxCount = DefaultMaxCount;
    // Units a source holds at the start: how many it can send (goals do not read it). A source
    // needs at least 1 and sends at most MaxSourceUnits (each unit is an object of the scene); a
    // source row with less is reported and given the default, one with more is reported and held
    // at the most.
    static constexpr std::int32_t DefaultStartCount = 10;
    static constexpr std::int32_t MaxSourceUnits = 10'000;
    std::int32_t StartCount = DefaultStartCount;
    Model::House::HouseType HouseType = Model::House::HouseType::None;

    // The copy a house keeps of its row: everything but SpawnDelay, which the house reads from the
    // row itself when it builds its timers. (Plain copies of a row copy every field.)
    static HouseParam CopyOf(const HouseParam& source);

    template <class V>
    void Fields(V& v) {
        v("Id", Id);
        v("ActiveOnStart", ActiveOnStart);
        v("TargetHouse", TargetHouse);
        v("TimeToGenerate", TimeToGenerate);
        v("SpawnDelay", SpawnDelay);
        v("TargeCount", TargeCount);
        v("MaxCount", MaxCount);
        v("StartCount", StartCount);
        v("HouseType", HouseType);
    }
};

}  // namespace Game::Balance
