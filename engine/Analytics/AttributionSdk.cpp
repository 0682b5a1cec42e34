/*
 * Turns the start-up configuration of the attribution service into a single ServiceLog record,
 * with the enums written as readable names.
 */
#include "engine/Analytics/AttributionSdk.h"

#include <array>

#include "engine/Analytics/ServiceLog.h"

namespace Engine {
namespace {

std::string NameOf(AttributionEnvironment environment) {
    // Any value other than Production is reported as sandbox.
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

std::string NameOf(AttributionLogLevel level) {
    static constexpr std::array<const char*, 6> names = {"verbose", "debug", "info",
                                                         "warn",    "error", "suppress"};
    // A negative level becomes a huge index, so one comparison catches both ends: 3 gives "warn",
    // while 6 and -1 are written as "6" and "-1".
    const auto index = static_cast<std::size_t>(level);
    return index < names.size() ? names[index] : std::to_string(static_cast<std::int32_t>(level));
}

}  // namespace

void AttributionSdk::Start(const AttributionConfig& config) {
    ServiceLog::Record({SERVICE,
                        "Start",
                        {{"appToken", config.AppToken},
                         {"environment", NameOf(config.Environment)},
                         {"allowSuppressLogLevel", config.AllowSuppressLogLevel},
                         {"logLevel", NameOf(config.LogLevel)},
                         {"sendInBackground", config.SendInBackground}}});
}

}  // namespace Engine
