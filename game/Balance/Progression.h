#pragma once

#include <cstdint>
#include <span>

#include "game/Enums/GameParamType.h"

namespace Game::Balance {

// One balance formula row: how the value of a levelled parameter grows with its level. The value
// starts at Base and is multiplied by K1 on every level, with K2 added on every level on top
// (K1 of 1: Base plus K2 per level). Levels above LevelCap (when it is above 0) give the value of
// LevelCap. Rounding, when asked, keeps Digits decimal places, or makes whole numbers.
class Progression {
  public:
    Enums::GameParamType Type = Enums::GameParamType::None;
    float Base = 0.0f;
    float K1 = 0.0f;
    float K2 = 0.0f;
    std::int32_t LevelCap = 0;
    bool Round = false;
    std::int32_t Digits = 0;

    // The formula's value at the level, computed in single precision as the balance sheets
    // expect. dontRound keeps a whole-number row unrounded (a row with Digits still rounds).
    // Constants that are not numbers or infinite give such a value back, never a failure.
    double GetValue(std::int32_t level, bool dontRound) const;
    // The value with everything below its leading group of thousands dropped.
    double GetRoundedValue(std::int32_t level) const;

    // The first row of that type, or null.
    static const Progression* Find(std::span<const Progression> rows, Enums::GameParamType type);

    template <class V>
    void Fields(V& v) {
        v("Type", Type);
        v("Base", Base);
        v("K1", K1);
        v("K2", K2);
        v("LevelCap", LevelCap);
        v("Round", Round);
        v("Digits", Digits);
    }
};

}  // namespace Game::Balance
