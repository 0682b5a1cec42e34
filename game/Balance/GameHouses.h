#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/Balance/LevelParam.h"
#include "korvel/Tools/IParsable.h"
#include "korvel/Tools/SingletonSettingsAsset.h"

namespace Game::Balance {

// The houses of every level, read from assets/GameHouses.json. Levels are in map order: the level
// played on map id N is Levels[N - 1].
class GameHouses final : public Korvel::Tools::SingletonSettingsAsset<GameHouses>,
                         public Korvel::Tools::IParsable {
  public:
    std::vector<LevelParam> Levels;

    std::string_view TypeName() const override { return "GameHouses"; }
    void Fields(Engine::FieldVisitor& v) override;
    void OnParsed() override {}
    // Makes every level playable and its work bounded: see HouseParam for the counts it holds.
    void OnAfterDeserialize() override;

    // The units all sources of one level may send together; past it, the level's later sources
    // are held to what is left (one unit at least).
    static constexpr std::int64_t MaxLevelUnits = 20'000;

    // The level of map id N (Levels[N - 1]), or null when there is none.
    const LevelParam* GetLevel(std::int32_t mapId) const;
};

}  // namespace Game::Balance
