#pragma once

#include <string_view>

#include "engine/Scene/Component.h"

namespace Korvel::Tools {

// Put on a template object that must exist in the scene but stay hidden until code shows it: the
// object switches itself off as soon as it comes to life.
class DeactivateOnCreate : public Engine::Component {
  public:
    std::string_view TypeName() const override { return "DeactivateOnCreate"; }

  protected:
    void Awake() override;
};

}  // namespace Korvel::Tools
