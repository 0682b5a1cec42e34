#pragma once

namespace Korvel::Tools {

// Something that can be picked by weight: a larger weight is picked more often.
class IRandomizedByWeight {
  public:
    virtual ~IRandomizedByWeight() = default;
    virtual float RandomWeight() const = 0;
};

}  // namespace Korvel::Tools
