#pragma once

#include "game/Enums/GameParamType.h"
#include "korvel/UI/BaseUIBehaviour.h"

namespace Game::UI {

// The base of the widgets that show one of the game's numbers (a progress or a levelled parameter)
// and redraw themselves whenever it changes. It only remembers what kind of number it shows.
class GameParamUI : public Korvel::UI::BaseUIBehaviour {
  public:
    // What the bound number stands for; None until one is bound.
    Enums::GameParamType ParamType() const { return _paramType; }
    void SetParamType(Enums::GameParamType type) { _paramType = type; }

  private:
    Enums::GameParamType _paramType = Enums::GameParamType::None;
};

}  // namespace Game::UI
