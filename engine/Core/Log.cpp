/*
 * Routes log messages to the one current sink, with standard error as the fallback. Write drops a
 * message below the minimum level before building an entry, and copies the context object's name
 * into the entry so that a stored entry does not depend on the object. LogCapture swaps itself in
 * as the sink on construction and puts the earlier sink and level back on destruction.
 */
#include "engine/Core/Log.h"

#include <cstdio>

#include "engine/Core/Object.h"

namespace Engine {
namespace {

class StderrSink final : public LogSink {
  public:
    void Write(const LogEntry& entry) override {
        static constexpr const char* kNames[] = {"debug", "info", "warning", "error"};
        // The level is the index, so the names must stay in the order of LogLevel's values.
        const char* level = kNames[static_cast<int>(entry.Level)];
        if (entry.Context.empty()) {
            std::fprintf(stderr, "[%s] %s\n", level, entry.Message.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s (%s)\n", level, entry.Message.c_str(), entry.Context.c_str());
        }
    }
};

StderrSink g_stderrSink;
LogSink* g_sink = &g_stderrSink;
LogLevel g_minimumLevel = LogLevel::Info;

}  // namespace

void Log::Write(LogLevel level, std::string message, const Object* context) {
    if (level < g_minimumLevel) {
        return;
    }
    LogEntry entry{level, std::move(message), context != nullptr ? context->Name() : std::string()};
    g_sink->Write(entry);
}

LogSink* Log::SetSink(LogSink* sink) {
    // The default sink is reported as null, which SetSink accepts back to restore it.
    LogSink* previous = g_sink == &g_stderrSink ? nullptr : g_sink;
    g_sink = sink != nullptr ? sink : &g_stderrSink;
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    g_minimumLevel = level;
}

LogLevel Log::MinimumLevel() {
    return g_minimumLevel;
}

// The old level is read here, before the body lowers it to Debug.
LogCapture::LogCapture() : _previous(Log::SetSink(this)), _previousLevel(Log::MinimumLevel()) {
    Log::SetMinimumLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order, or this reinstalls a sink that is already gone.
    Log::SetSink(_previous);
    Log::SetMinimumLevel(_previousLevel);
}

void LogCapture::Write(const LogEntry& entry) {
    _entries.push_back(entry);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int count = 0;
    for (const auto& entry : _entries) {
        // An empty text is found in every message, so it counts the whole level.
        if (entry.Level == level && entry.Message.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& entry : _entries) {
        if (entry.Message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace Engine
