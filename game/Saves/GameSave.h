#pragma once

#include <memory>
#include <vector>

#include "game/Model/Numbers/GameParam.h"
#include "game/Model/Numbers/GameProgress.h"

namespace Game::Saves {

// The player's saved progress.
class GameSave {
  public:
    GameSave() = delete;

    // Merges stored parameters into live ones by type, in the source's order: a type the
    // destination lacks is appended (level 1, value 0, bound to no formula) before it takes the
    // stored value and level; destination types the source lacks stay as they are. A level that
    // changes raises LevelChanged, so a bound parameter may take its formula's value over the stored
    // one.
    static void CopyFrom(std::vector<std::shared_ptr<Model::Numbers::GameParam>>& destination,
                         const std::vector<std::shared_ptr<Model::Numbers::GameParam>>& source);
    // Merges stored progresses into live ones by type in the same way; a missing type is appended
    // with a new target of the stored target value and the stored looped flag.
    static void CopyFrom(std::vector<std::shared_ptr<Model::Numbers::GameProgress>>& destination,
                         const std::vector<std::shared_ptr<Model::Numbers::GameProgress>>& source);
};

}  // namespace Game::Saves
