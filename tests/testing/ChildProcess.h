#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace Testing {

// One end of the line between a test and its child process: a side tells, the other awaits.
class ProcessChannel {
  public:
    ProcessChannel(int readFd, int writeFd) : _readFd(readFd), _writeFd(writeFd) {}

    void Tell() const;
    // False when the other side ended or did not tell in time.
    bool Await(std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

  private:
    int _readFd;
    int _writeFd;
};

// Runs a function in a forked copy of the test process, for what only another process can show
// (file locks, a kill in the middle of a write). The copy ends with _exit and the function's
// return value as its status, so it never runs the parent's destructors or the test runner's
// end of run; the function reports through its status, not with test assertions.
class ChildProcess {
  public:
    explicit ChildProcess(const std::function<int(ProcessChannel&)>& body);
    // Kills and reaps the child if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return _pid; }
    ProcessChannel& Channel() { return _channel; }

    void Kill(int signal);
    // The exit status, or 128 + the signal that ended it; -1 when it could not be started.
    int Wait();

  private:
    pid_t _pid = -1;
    int _fromChild = -1;
    int _toChild = -1;
    ProcessChannel _channel{-1, -1};
    bool _reaped = false;
    int _status = -1;
};

}  // namespace Testing
