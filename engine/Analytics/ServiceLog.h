#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// One value passed to an outside service.
using ServiceValue = std::variant<bool, std::int64_t, double, std::string>;

// One call the game made to an outside service: the service, the call and its named values in the
// order they were passed.
struct ServiceCall {
    std::string Service;
    std::string Call;
    std::vector<std::pair<std::string, ServiceValue>> Values;

    bool operator==(const ServiceCall&) const = default;
};

// One named value as the caller passes it; a text is read during the call only.
struct ServiceArg {
    std::string_view Name;
    std::variant<bool, std::int64_t, double, std::string_view> Value;
};

// The record of the outside services the game talks to on a phone (the analytics SDKs, the
// attribution SDK, the vibrator). On the desktop those services are stand-ins that deliver nothing:
// every call is appended as one JSON line to FILE_NAME in the player's data folder
// (Application::PersistentDataPath), e.g.
//
//     {"time":"2026-12-22T21:30:05Z","service":"PublisherAnalytics","call":"LevelStart",
//      "values":{"level":1,"attempt":0}}
//
// and the latest KEPT_CALLS calls stay in memory (for tests and the developer's eye): once that many
// are kept, each new call takes the place of the oldest, so the newest call is never the one lost;
// the file keeps every line. Records and the line are reused from call to call, so a call during
// play allocates nothing once its names and texts have fitted before.
//
// Without a data folder (tests, tools) the calls stay in memory only. A log that cannot be written
// is reported once per folder; the game plays on and the calls stay in memory.
class ServiceLog {
  public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";
    static constexpr std::size_t KEPT_CALLS = 128;

    static void Record(std::string_view service, std::string_view call,
                       std::initializer_list<ServiceArg> values = {});

    // Where each call's line also goes, with or without a data folder: the browser's console, where
    // the page has no folder to write to. An empty function: nowhere else.
    using LineSink = std::function<void(const std::string& line)>;
    static void SetLineSink(LineSink sink);

    // The calls kept in memory since the start or the last Clear, oldest first.
    static std::vector<ServiceCall> Calls();
    // Forgets the calls in memory (the file keeps its lines).
    static void Clear();
};

}  // namespace Engine
