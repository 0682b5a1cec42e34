#pragma once

#include "korvel/Tools/IRandomizedByWeight.h"

namespace Korvel::Tools {

// A bare weight that can be picked by weight.
class RandomizedByWeightWrapper final : public IRandomizedByWeight {
  public:
    RandomizedByWeightWrapper() = default;
    explicit RandomizedByWeightWrapper(float weight) : _randomWeight(weight) {}

    float RandomWeight() const override { return _randomWeight; }
    void SetRandomWeight(float weight) { _randomWeight = weight; }

  private:
    float _randomWeight = 0.0f;
};

}  // namespace Korvel::Tools
