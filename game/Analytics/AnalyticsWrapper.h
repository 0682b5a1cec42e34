#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <variant>

#include "korvel/Tools/AppEventsProvider.h"
#include "korvel/Tools/EnumValue.h"

namespace Game::Analytics {

// One value of a named analytics event.
using AnalyticsValue = std::variant<bool, std::int32_t, std::string>;

// One key and value of a named analytics event; an event's parameters are a list of these in order.
struct AnalyticsParam {
    std::string Key;
    AnalyticsValue Value;

    bool operator==(const AnalyticsParam&) const = default;
};

// The base of the adapters that hand the game's analytics to one outside service each.
class AnalyticsWrapper {
  public:
    virtual ~AnalyticsWrapper() = default;

    // A named event built by the analytics model from a happening on the event bus.
    virtual void SendEvent(const std::string& eventType, std::span<const AnalyticsParam> args) = 0;
    // Starts the service.
    virtual void Init() = 0;
    // Every happening of the event bus, named or not; nothing here.
    virtual void CustomEventProcess(Korvel::Tools::EnumValue eventType,
                                    std::span<const Korvel::Tools::AppEventArg> parameters);

  protected:
    // The parameters by key. A key given twice is reported, and its first value is kept.
    static std::map<std::string, AnalyticsValue> ToDictionary(std::span<const AnalyticsParam> args);
};

}  // namespace Game::Analytics
