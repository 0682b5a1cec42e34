#include "game/Balance/Progression.h"

#include <algorithm>
#include <cmath>

#include "game/Model/MathModel.h"

namespace Game::Balance {
namespace {

// Beyond 15 decimal places a double has nothing left to round.
constexpr std::int32_t kMaxDigits = 15;

// Rounds to the given decimal places, a tie away from zero. Values of 1e16 or more are whole
// already, and scaling them could only lose digits.
double RoundToDigits(double value, std::int32_t digits) {
    if (!(std::abs(value) < 1e16)) {
        return value;
    }
    const double scale = std::pow(10.0, std::min(digits, kMaxDigits));
    return std::round(value * scale) / scale;
}

}  // namespace

double Progression::GetValue(std::int32_t level, bool dontRound) const {
    const std::int32_t effectiveLevel = LevelCap > 0 && LevelCap < level ? LevelCap : level;
    // Widened first: level 1 - 1 of the lowest 32-bit level does not fit back.
    const auto n = static_cast<float>(static_cast<std::int64_t>(effectiveLevel) - 1);

    float v = 0.0f;
    if (std::abs(K1 - 1.0f) < 1e-6f) {
        v = Base + K2 * n;
    } else {
        const float p = std::pow(K1, n);
        const float growth = (p - 1.0f) * K2;
        const float inverse = 1.0f / (K1 - 1.0f);
        v = p * Base + growth * inverse;
    }

    const auto value = static_cast<double>(v);
    if (!Round) {
        return value;
    }
    if (Digits >= 1) {
        return RoundToDigits(value, Digits);
    }
    if (dontRound) {
        return value;
    }
    return std::nearbyint(value);
}

double Progression::GetRoundedValue(std::int32_t level) const {
    return Model::MathModel::GetRoundedValue(GetValue(level, false));
}

const Progression* Progression::Find(std::span<const Progression> rows, Enums::GameParamType type) {
    for (const Progression& row : rows) {
        if (row.Type == type) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace Game::Balance
