/*
 * Keeps two figures side by side: the source value as it was set, and the value after the
 * coefficient. Setting derives the second from the first, while Change adds one delta to both.
 * With a coefficient of 2, setting 10 gives 10 and 20, and a change of 5 then gives 15 and 25, not
 * 30.
 */
#include "game/Model/Numbers/BigNumber.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/Core/NumberCast.h"

namespace Game::Model::Numbers {

BigNumber::BigNumber(double value) {
    Init(value);
}

std::int32_t BigNumber::IntValue() const {
    return Engine::SaturatingToInt32(std::nearbyint(_value));
}

std::int32_t BigNumber::BoostK() const {
    return Engine::SaturatingToInt32(_boostK);
}

// Raises no event, which sets it apart from SetValue.
void BigNumber::Init(double value) {
    _sourceValue = value;
    _value = _boostK * value;
}

void BigNumber::SetValue(double value) {
    Init(value);
    UpdatedEvent.Raise();
}

double BigNumber::GetValue(double value) const {
    return _boostK * value;
}

void BigNumber::Change(double delta) {
    // Stored before the event, so handlers can read the latest step from Delta().
    _delta = delta;
    _sourceValue += delta;
    _value += delta;
    UpdatedEvent.Raise();
}

void BigNumber::Change(const BigNumber& delta) {
    Change(delta.Value());
}

void BigNumber::CopyFrom(const BigNumber& source) {
    // A difference that is not a number counts as a difference, so a damaged value is replaced.
    if (!(std::abs(_sourceValue - source._sourceValue) < 1e-4)) {
        SetValue(source._sourceValue);
    }
}

std::string BigNumber::ToString() const {
    return fmt::format("{}", _value);
}

}  // namespace Game::Model::Numbers
