#pragma once

#include "engine/Core/Log.h"

namespace Platform {

// The game's log in the browser's console, one line a message as the desktop prints them
// ("[info] Level 1 started"): errors through console.error, warnings through console.warn, the rest
// through console.log (standard output under node). The analytics stand-ins' calls go to the console
// too, as their JSON lines after "[analytics] ", since a page has no data folder to keep them in.
// Installs itself while it lives.
class WebConsoleLog final : public Engine::LogSink {
  public:
    WebConsoleLog();
    ~WebConsoleLog() override;
    WebConsoleLog(const WebConsoleLog&) = delete;
    WebConsoleLog& operator=(const WebConsoleLog&) = delete;

    void Write(const Engine::LogEntry& entry) override;

  private:
    Engine::LogSink* _previous = nullptr;
};

}  // namespace Platform
