#pragma once

#include "korvel/BaseBehaviour.h"

namespace Korvel::View {

// A scene component that shows something and is taken from and given back to the object pool.
class BaseView : public BaseBehaviour {
  public:
    // Just taken out of the pool.
    virtual void Init() {}
    // About to go back to the pool.
    virtual void Clear() {}
};

}  // namespace Korvel::View
