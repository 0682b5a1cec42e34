#pragma once

#include <cstdint>
#include <string>

namespace Engine {

enum class AttributionEnvironment : std::int32_t { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel : std::int32_t {
    Verbose = 0,
    Debug = 1,
    Info = 2,
    Warn = 3,
    Error = 4,
    Suppress = 5
};

// How the attribution service is started.
struct AttributionConfig {
    AttributionConfig(std::string appToken, AttributionEnvironment environment, bool allowSuppressLogLevel)
        : AppToken(std::move(appToken)),
          Environment(environment),
          AllowSuppressLogLevel(allowSuppressLogLevel) {}

    std::string AppToken;
    AttributionEnvironment Environment;
    bool AllowSuppressLogLevel;
    AttributionLogLevel LogLevel = AttributionLogLevel::Info;
    bool SendInBackground = false;
};

// The attribution service, as a stand-in: starting it is recorded in the ServiceLog under SERVICE,
// with its configuration, and nothing leaves the machine.
class AttributionSdk {
  public:
    static constexpr const char* SERVICE = "Attribution";

    AttributionSdk() = delete;

    // Recorded as "Start" with "appToken", "environment", "allowSuppressLogLevel", "logLevel" and
    // "sendInBackground" (the enums by name).
    static void Start(const AttributionConfig& config);
};

}  // namespace Engine
