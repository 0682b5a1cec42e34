#pragma once

#include "game/Analytics/AnalyticsWrapper.h"

namespace Game::Analytics {

// The game-analytics service and the publisher's analytics: starts both, keeps the named events to
// itself and reports every level's start and end to the publisher. A lost
// level is reported as a completion (the publisher has no call for a failure), with its number and
// attempt 0.
class GameAnalyticsWrapper final : public AnalyticsWrapper {
  public:
    void SendEvent(const std::string& eventType, std::span<const AnalyticsParam> args) override;
    void Init() override;
    void CustomEventProcess(Korvel::Tools::EnumValue eventType,
                            std::span<const Korvel::Tools::AppEventArg> parameters) override;
};

}  // namespace Game::Analytics
