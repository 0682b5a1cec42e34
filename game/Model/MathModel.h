#pragma once

#include <cstdint>
#include <span>

#include "engine/Core/Ref.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/Progression.h"
#include "game/Enums/GameParamType.h"
#include "game/Model/Numbers/GameParam.h"
#include "korvel/Model/BaseModel.h"

namespace Game::Model {

// A value split into thousands groups: value = Mantissa x 1000^Exp, with the mantissa below 1000
// for values of 1000 and more.
struct MantissaAndExp {
    double Mantissa = 0.0;
    std::int32_t Exp = 0;
};

// Evaluates the balance formulas for any parameter, and rounds displayed amounts to their
// leading group of thousands. Registered with the game's models; its one piece of state is the
// balance asset whose formulas it evaluates.
class MathModel : public Korvel::Model::BaseModel {
  public:
    MathModel() = default;

    // Takes the balance asset whose rows the formulas come from.
    Korvel::Model::BaseModel& Init() override;

    // The formula of the parameter's type at its level (or the next one), from the balance asset.
    static double GetValue(const Numbers::GameParam& param, bool forNextLevel);
    static double GetValue(Enums::GameParamType type, std::int32_t level);

    // The formula value of the parameter's row at its level (or the next level), unrounded
    // unless the row rounds: then to the nearest whole number, a tie to the even neighbour.
    // Without a row for its type the parameter's present value comes back, and an error is logged.
    static double GetValue(std::span<const Balance::Progression> progressions,
                           const Numbers::GameParam& param, bool forNextLevel);
    // The same for a type at an explicit level; 0 without a row.
    static double GetValue(std::span<const Balance::Progression> progressions, Enums::GameParamType type,
                           std::int32_t level);

    static MantissaAndExp GetMantissaAndExp(double value);
    // Drops everything below the leading group of up to three digits: 12,345 gives 12,000.
    static double GetRoundedValue(double value);

  private:
    static std::span<const Balance::Progression> Progressions();
    static double Evaluate(const Balance::Progression& row, std::int32_t level);

    static inline Engine::Ref<Balance::GameBalance> _balance;
};

}  // namespace Game::Model
