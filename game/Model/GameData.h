#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Enums/GameParamType.h"
#include "game/Model/Numbers/BigNumber.h"
#include "game/Model/Numbers/GameParam.h"
#include "game/Model/Numbers/GameProgress.h"

namespace Game::Model {

// What the player has in one region (the level being played): the region's number and its own
// parameters and progresses. Stored with the game model.
class GameData {
  public:
    // A record to read a stored one into: region 0, no parameters.
    GameData();
    // A new region: its soft currency at 0, which no formula drives.
    explicit GameData(std::int32_t region);
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    std::int32_t Region() const { return _region; }
    // Moves the record on to the next region (the highest region stays where it is) and saves the
    // game, so that the player resumes on the new level.
    void IncRegion();
    void SetRegion(std::int32_t region) { _region = region; }

    // The first parameter of the type; when there is none, a new one at level 1 and value 0 (bound
    // to no formula) if asked for, else null.
    std::shared_ptr<Numbers::GameParam> GetParam(Enums::GameParamType type, bool createIfNotExists);
    bool HasParam(Enums::GameParamType type) const;
    std::shared_ptr<Numbers::GameProgress> CreateProgress(Enums::GameParamType type,
                                                          std::shared_ptr<Numbers::BigNumber> target,
                                                          bool looped);
    // The first progress of the type, or null.
    std::shared_ptr<Numbers::GameProgress> GetProgress(Enums::GameParamType type) const;
    // The types of the parameters, in list order.
    std::vector<Enums::GameParamType> GetCurrentParams() const;

    // Merges a stored record's parameters and progresses into this one. The region is not copied:
    // this record is made with the stored region.
    void CopyFrom(const GameData& source);

    template <class V>
    void Fields(V& v) {
        v("_region", _region);
        v("_params", _params);
        v("_progresses", _progresses);
    }

  private:
    std::shared_ptr<Numbers::GameParam> FindParam(Enums::GameParamType type) const;

    std::int32_t _region = 0;
    std::vector<std::shared_ptr<Numbers::GameParam>> _params;
    std::vector<std::shared_ptr<Numbers::GameProgress>> _progresses;
};

}  // namespace Game::Model
