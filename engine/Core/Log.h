#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogEntry {
    LogLevel Level = LogLevel::Info;
    std::string Message;
    std::string Context;  // name of the object the message is about, or empty
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The game's debug log. Messages go to one sink (standard error by default); tests install a
// LogCapture to read what was logged and keep expected errors out of the output.
class Log {
  public:
    static void Write(LogLevel level, std::string message, const Object* context = nullptr);

    template <class... A>
    static void Error(fmt::format_string<A...> format, A&&... args) {
        Formatted(LogLevel::Error, format, std::forward<A>(args)...);
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> format, A&&... args) {
        Formatted(LogLevel::Warning, format, std::forward<A>(args)...);
    }
    template <class... A>
    static void Info(fmt::format_string<A...> format, A&&... args) {
        Formatted(LogLevel::Info, format, std::forward<A>(args)...);
    }
    template <class... A>
    static void Debug(fmt::format_string<A...> format, A&&... args) {
        Formatted(LogLevel::Debug, format, std::forward<A>(args)...);
    }

    // Installs a sink and returns the one it replaces; nullptr restores standard error.
    static LogSink* SetSink(LogSink* sink);
    // Messages below this level are dropped before they reach the sink.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

  private:
    // Only a message that will be kept is formatted: a dropped one costs no text.
    template <class... A>
    static void Formatted(LogLevel level, fmt::format_string<A...> format, A&&... args) {
        if (level >= MinimumLevel()) {
            Write(level, fmt::format(format, std::forward<A>(args)...));
        }
    }
};

// Collects every message while it lives, instead of printing it.
class LogCapture final : public LogSink {
  public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // How many messages of this level contain the text.
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(std::string_view text) const;
    void Clear() { _entries.clear(); }

  private:
    std::vector<LogEntry> _entries;
    LogSink* _previous = nullptr;
    LogLevel _previousLevel = LogLevel::Debug;
};

}  // namespace Engine
