#pragma once

#include <memory>

#include "game/Enums/GameParamType.h"
#include "game/Model/Numbers/BigNumber.h"
#include "game/Model/Numbers/Progress.h"

namespace Game::Model::Numbers {

// A progress tagged with what it measures, so that lists of them can be searched by type.
class GameProgress : public Progress {
  public:
    // A progress of no type, for records read back from the save.
    GameProgress() = default;
    GameProgress(Enums::GameParamType type, std::shared_ptr<BigNumber> target, bool looped);
    GameProgress(Enums::GameParamType type, std::shared_ptr<BigNumber> current,
                 std::shared_ptr<BigNumber> target, bool looped);
    GameProgress(std::shared_ptr<BigNumber> current, std::shared_ptr<BigNumber> target);

    Enums::GameParamType Type() const { return _type; }

    template <class V>
    void Fields(V& v) {
        Progress::Fields(v);
        v("_type", _type);
    }

  private:
    Enums::GameParamType _type = Enums::GameParamType::None;
};

}  // namespace Game::Model::Numbers
