#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/Core/Event.h"
#include "game/Balance/Progression.h"
#include "game/Enums/GameParamType.h"
#include "game/Model/Numbers/BigNumber.h"

namespace Game::Model::Numbers {

// A number with a type and a level; its owner sets its value from the balance formula of its
// type whenever the level changes.
class GameParam : public BigNumber {
  public:
    Engine::Event<> LevelChanged;

    // A parameter of no type, for records read back from the save.
    GameParam() = default;
    explicit GameParam(Enums::GameParamType type);
    GameParam(Enums::GameParamType type, double value);

    Enums::GameParamType Type() const { return _type; }
    std::int32_t Level() const { return _level; }

    bool IsTrue() const { return Value() > 0.0; }
    bool IsFalse() const { return !IsTrue(); }

    void IncLevel();
    // Raises LevelChanged even when the level stays the same.
    void SetLevel(std::int32_t level);
    // The value as BigNumber copies it; then the level, raising LevelChanged only when it differs.
    void CopyFrom(const GameParam& source);

    // The value the formula row of this type gives at the next level; the present value without a
    // row or at the capped level.
    double GetNextLvlValue(std::span<const Balance::Progression> progressions) const;
    // Whether the row of this type caps the level here or below. The row should exist; without one
    // an error is logged and the answer is false.
    bool IsCap(std::span<const Balance::Progression> progressions) const;
    // The cap of the row of this type; without a row an error is logged and the answer is 0.
    std::int32_t GetLevelCap(std::span<const Balance::Progression> progressions) const;

    std::string ToString() const override;

    // The level after this one; the highest level stays where it is.
    static std::int32_t NextLevel(std::int32_t level);

    template <class V>
    void Fields(V& v) {
        BigNumber::Fields(v);
        v("_type", _type);
        v("_level", _level);
    }

  private:
    const Balance::Progression* FindRow(std::span<const Balance::Progression> progressions) const;

    Enums::GameParamType _type = Enums::GameParamType::None;
    std::int32_t _level = 1;
};

}  // namespace Game::Model::Numbers
