#pragma once

namespace Korvel::Pooling {

// A pooled object that wants to know when it is parked.
class IPoolable {
  public:
    virtual ~IPoolable() = default;
    virtual void OnPushedBackToPool() = 0;
};

}  // namespace Korvel::Pooling
