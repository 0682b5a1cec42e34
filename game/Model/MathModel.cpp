/*
 * Turns a parameter type and a level into a number through the matching balance row, and cuts
 * large amounts down to their leading thousands group. The overloads without a span read the rows
 * of the asset that Init keeps in a static, so Init has to come first; until then they work on an
 * empty span. Both lookups end in Evaluate, which alone decides on rounding.
 */
#include "game/Model/MathModel.h"

#include <cmath>

#include "engine/Core/Log.h"

namespace Game::Model {

Korvel::Model::BaseModel& MathModel::Init() {
    _balance = Balance::GameBalance::Instance();
    return BaseModel::Init();
}

// The span points into the asset's own list and copies nothing, so it must not be kept beyond a
// change to that list.
std::span<const Balance::Progression> MathModel::Progressions() {
    return _balance ? std::span<const Balance::Progression>(_balance->Progressions)
                    : std::span<const Balance::Progression>();
}

double MathModel::GetValue(const Numbers::GameParam& param, bool forNextLevel) {
    return GetValue(Progressions(), param, forNextLevel);
}

double MathModel::GetValue(Enums::GameParamType type, std::int32_t level) {
    return GetValue(Progressions(), type, level);
}

double MathModel::GetValue(std::span<const Balance::Progression> progressions,
                           const Numbers::GameParam& param, bool forNextLevel) {
    const Balance::Progression* row = Balance::Progression::Find(progressions, param.Type());
    if (row == nullptr) {
        Engine::Log::Error("There is no progression for {}", Engine::EnumToString(param.Type()));
        return param.Value();
    }
    const std::int32_t level = forNextLevel ? Numbers::GameParam::NextLevel(param.Level()) : param.Level();
    return Evaluate(*row, level);
}

double MathModel::GetValue(std::span<const Balance::Progression> progressions, Enums::GameParamType type,
                           std::int32_t level) {
    const Balance::Progression* row = Balance::Progression::Find(progressions, type);
    if (row == nullptr) {
        Engine::Log::Error("There is no progression for {}", Engine::EnumToString(type));
        return 0.0;
    }
    return Evaluate(*row, level);
}

double MathModel::Evaluate(const Balance::Progression& row, std::int32_t level) {
    const double value = row.GetValue(level, true);
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return row.Round ? std::nearbyint(value) : value;
}

MantissaAndExp MathModel::GetMantissaAndExp(double value) {
    // Infinity has no leading group; the search for one would never end.
    if (std::isnan(value) || value < 1000.0 || std::isinf(value)) {
        // Negative amounts of any size also leave here whole, with exponent 0.
        return {value, 0};
    }
    double group = 1.0;
    std::int32_t exp = 0;
    // 12,345,000 raises group to 1,000 and then 1,000,000, where the next step would pass the
    // value: exponent 2, mantissa 12.345. Near the top of the double range the product overflows
    // to infinity, which ends the loop too.
    while (group * 1000.0 <= value) {
        group *= 1000.0;
        ++exp;
    }
    return {value / group, exp};
}

double MathModel::GetRoundedValue(double value) {
    const MantissaAndExp split = GetMantissaAndExp(value);
    if (!std::isfinite(split.Mantissa)) {
        return value;
    }
    // Truncated without a cast to int: the mantissa of an amount below 1000 may be far below the
    // 32-bit range.
    const double leading = std::trunc(split.Mantissa);
    // 7,654,321 splits into 7.654321 and 2, so this is 1,000,000 x 7 = 7,000,000. Below 1000 the
    // power is 1 and only the fraction goes: 999.9 gives 999.
    const float rounded = std::pow(1000.0f, static_cast<float>(split.Exp)) * static_cast<float>(leading);
    // Single precision ends near 3.4e38; larger amounts keep their leading group in double.
    if (std::isinf(rounded)) {
        return std::pow(1000.0, split.Exp) * leading;
    }
    return static_cast<double>(rounded);
}

}  // namespace Game::Model
