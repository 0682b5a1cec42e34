#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Core/Event.h"
#include "game/Analytics/AnalyticsWrapper.h"
#include "korvel/Model/BaseModel.h"

namespace Game::Analytics {

// The one listener of the application event bus: turns the game's happenings into named analytics
// events and hands every happening, named or not, to the adapters of the outside services (game
// analytics first, attribution second).
//
// Named events, by GameEvents value (the others have none):
//   PlayTime  "PlayTime"  firstSession (bool), time (the first argument, an int)
//   Timer     "Timer"     time, session (texts of the two arguments)
//   Timer24   "Timer24"   "24h_count ", "24h_time", "24h_sessions " (texts; two keys end in a blank)
//   VideoAdError / VideoAdStarted / VideoAdShowed
//             "video_ads_available" / "video_ads_started" / "video_ads_watch"
//             ad_type "rewarded", placement (the advert type's name), result true, connection true
//   Rate_us   "RateGame"  Stars (the text of the argument)
// The adapters keep the named events to themselves: nothing of them leaves the device. Each one is
// written to the debug log with its parameters in the order above.
// A happening whose arguments are not what its row needs is reported and goes no further.
class AnalyticsModel final : public Korvel::Model::BaseModel {
  public:
    AnalyticsModel();
    ~AnalyticsModel() override;

    // Listens to the bus from now on, then creates and starts the adapters.
    Korvel::Model::BaseModel& Start() override;

    // The adapters, in the order they are told.
    const std::vector<std::unique_ptr<AnalyticsWrapper>>& Wrappers() const { return _analyticsWrappers; }

  private:
    void OnAction(Korvel::Tools::EnumValue eventType, std::span<const Korvel::Tools::AppEventArg> parameters);
    void SendEvent(const std::string& eventName, std::span<const AnalyticsParam> parameters);
    static std::string GetEventName(Korvel::Tools::EnumValue eventType);

    // Each builds and sends its named event; false when the arguments do not fit.
    bool SendPlayTime(std::span<const Korvel::Tools::AppEventArg> parameters);
    bool SendTimer(std::span<const Korvel::Tools::AppEventArg> parameters);
    bool SendTimer24(std::span<const Korvel::Tools::AppEventArg> parameters);
    bool SendRateGame(std::span<const Korvel::Tools::AppEventArg> parameters);
    void SendVideoAdEvent(const std::string& eventName, const Korvel::Tools::EnumValue& adType);

    std::vector<std::unique_ptr<AnalyticsWrapper>> _analyticsWrappers;
    // Never set by the game: "firstSession" is always false.
    bool _isFirstSession = false;
    Engine::EventToken _actionToken;
};

}  // namespace Game::Analytics
