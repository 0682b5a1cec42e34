/*
 * Takes over the engine's log sink on construction and hands the displaced one back on
 * destruction, so sinks installed on top of each other must be destroyed in reverse order.
 */
#include "platform/web/WebConsoleLog.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/Analytics/ServiceLog.h"

namespace Platform {

WebConsoleLog::WebConsoleLog() : _previous(Engine::Log::SetSink(this)) {
    Engine::ServiceLog::SetLineSink(
        [](const std::string& line) { emscripten_log(EM_LOG_CONSOLE, "[analytics] %s", line.c_str()); });
}

WebConsoleLog::~WebConsoleLog() {
    Engine::ServiceLog::SetLineSink({});
    Engine::Log::SetSink(_previous);
}

void WebConsoleLog::Write(const Engine::LogEntry& entry) {
    static constexpr const char* kNames[] = {"debug", "info", "warning", "error"};
    static constexpr int kConsoles[] = {EM_LOG_CONSOLE, EM_LOG_CONSOLE, EM_LOG_CONSOLE | EM_LOG_WARN,
                                        EM_LOG_CONSOLE | EM_LOG_ERROR};
    // The level indexes both arrays, so their order must follow the level enum: index 2 gives
    // "warning" and console.warn.
    const auto level = static_cast<int>(entry.Level);
    std::string line = std::string("[") + kNames[level] + "] " + entry.Message;
    if (!entry.Context.empty()) {
        line += " (" + entry.Context + ")";
    }
    emscripten_log(kConsoles[level], "%s", line.c_str());
}

}  // namespace Platform
