#pragma once

#include <string>

#include "game/Model/House/HouseType.h"

namespace Game::Balance {

// The look of a house of one type: the material of its building and of its windows, named by
// their asset paths ("Materials/HouseSimple"). An empty path means no material. The row of type
// None is the look of a house that is not yet active.
class HouseVisual {
  public:
    Model::House::HouseType HouseType = Model::House::HouseType::None;
    std::string Building;
    std::string Window;

    template <class V>
    void Fields(V& v) {
        v("HouseType", HouseType);
        v("Building", Building);
        v("Window", Window);
    }
};

}  // namespace Game::Balance
