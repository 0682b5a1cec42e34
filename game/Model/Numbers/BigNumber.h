#pragma once

#include <cstdint>
#include <string>

#include "engine/Core/Event.h"

namespace Game::Model::Numbers {

// A quantity the player or the balance changes: a double-precision value with a multiplying
// coefficient and a change event. Setting a value applies the coefficient; changing it by a
// delta does not. Numbers are shared by reference (progresses follow the numbers they were built
// on), so they are neither copied nor moved.
class BigNumber {
  public:
    Engine::Event<> UpdatedEvent;

    BigNumber() = default;
    BigNumber(double value);  // NOLINT(google-explicit-constructor): a plain value is a number
    virtual ~BigNumber() = default;
    BigNumber(const BigNumber&) = delete;
    BigNumber& operator=(const BigNumber&) = delete;

    double Value() const { return _value; }
    double Delta() const { return _delta; }
    double SourceValue() const { return _sourceValue; }
    // The value rounded to the nearest integer, a tie to the even neighbour; values beyond the
    // 32-bit range give its nearest end, and a value that is not a number gives 0.
    std::int32_t IntValue() const;
    // The coefficient truncated towards zero, limited like IntValue.
    std::int32_t BoostK() const;

    virtual void SetValue(double value);
    virtual double GetValue(double value) const;
    virtual void Change(double delta);
    void Change(const BigNumber& delta);

    // Takes the source's value before its coefficient (and applies this number's coefficient),
    // unless the two differ by less than 1e-4.
    void CopyFrom(const BigNumber& source);

    virtual std::string ToString() const;

    template <class V>
    void Fields(V& v) {
        v("_sourceValue", _sourceValue);
        v("_value", _value);
        v("_boostK", _boostK);
    }

  protected:
    void Init(double value);

  private:
    double _sourceValue = 0.0;
    double _value = 0.0;
    double _boostK = 1.0;
    double _delta = 0.0;
};

}  // namespace Game::Model::Numbers
