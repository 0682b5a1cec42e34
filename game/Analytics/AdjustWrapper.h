#pragma once

#include <string>

#include "game/Analytics/AnalyticsWrapper.h"

namespace Game::Analytics {

// The attribution service: started once with the app token of ServiceSettings; it takes no events.
class AdjustWrapper final : public AnalyticsWrapper {
  public:
    void SendEvent(const std::string& eventType, std::span<const AnalyticsParam> args) override;
    void Init() override;

  private:
    // Production environment, log level info, sending in the background on.
    static void InitAdjust(const std::string& adjustAppToken);
};

}  // namespace Game::Analytics
