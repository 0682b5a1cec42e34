/*
 * Turns the start configuration into a single ServiceLog record, with both enums written as words
 * and the flags kept as booleans.
 */
#include "engine/Analytics/AttributionSdk.h"

#include <array>

#include "engine/Analytics/ServiceLog.h"

namespace Engine {
namespace {

// Every value but Production becomes "sandbox".
std::string NameOf(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

std::string NameOf(AttributionLogLevel level) {
    static constexpr std::array<const char*, 6> names = {"verbose", "debug", "info",
                                                         "warn",    "error", "suppress"};
    // A negative value turns into a huge index here, so it fails the bounds test like one past the
    // end and is written as its number: 2 gives "info", 6 gives "6".
    const auto index = static_cast<std::size_t>(level);
    return index < names.size() ? names[index] : std::to_string(static_cast<std::int32_t>(level));
}

}  // namespace

void AttributionSdk::Start(const AttributionConfig& config) {
    // Record takes views of these texts and copies what it keeps, so they need only outlive the
    // call.
    const std::string environment = NameOf(config.Environment);
    const std::string logLevel = NameOf(config.LogLevel);
    ServiceLog::Record(SERVICE, "Start",
                       {{"appToken", config.AppToken},
                        {"environment", environment},
                        {"allowSuppressLogLevel", config.AllowSuppressLogLevel},
                        {"logLevel", logLevel},
                        {"sendInBackground", config.SendInBackground}});
}

}  // namespace Engine
