/*
 * Two close-on-exec pipes and a fork give a test a second process to talk to, signal and reap. The
 * constructor runs the body in the child and leaves the parent with one end of each pipe. Kill and
 * Wait do nothing once the child is reaped, and the destructor relies on both.
 */
#include "tests/testing/ChildProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace Testing {

void ProcessChannel::Tell() const {
    char byte = 1;
    while (write(_writeFd, &byte, 1) < 0 && errno == EINTR) {
    }
}

bool ProcessChannel::Await(std::chrono::milliseconds timeout) const {
    pollfd entry{_readFd, POLLIN, 0};
    int ready = 0;
    while ((ready = poll(&entry, 1, static_cast<int>(timeout.count()))) < 0 && errno == EINTR) {
    }
    char byte = 0;
    // poll also wakes when the other side has closed its end; read then returns 0, so an ended
    // peer gives false before the timeout.
    return ready == 1 && read(_readFd, &byte, 1) == 1;
}

ChildProcess::ChildProcess(const std::function<int(ProcessChannel&)>& body) {
    int toParent[2];
    int toChild[2];
    if (pipe2(toParent, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        close(toParent[0]);
        close(toParent[1]);
        ADD_FAILURE() << "pipe failed";
        return;
    }
    _pid = fork();
    if (_pid == 0) {
        // If the child kept its copy of toChild[1], it would never see end of file on toChild[0]
        // after the parent ends.
        close(toParent[0]);
        close(toChild[1]);
        ProcessChannel channel(toChild[0], toParent[1]);
        _exit(body(channel));
    }
    close(toParent[1]);
    close(toChild[0]);
    _fromChild = toParent[0];
    _toChild = toChild[1];
    _channel = ProcessChannel(_fromChild, _toChild);
    if (_pid < 0) {
        ADD_FAILURE() << "fork failed";
    }
}

ChildProcess::~ChildProcess() {
    if (_pid > 0 && !_reaped) {
        Kill(SIGKILL);
        Wait();
    }
    if (_fromChild >= 0) {
        close(_fromChild);
        close(_toChild);
    }
}

void ChildProcess::Kill(int signal) {
    if (_pid > 0 && !_reaped) {
        kill(_pid, signal);
    }
}

int ChildProcess::Wait() {
    if (_pid <= 0 || _reaped) {
        return _status;
    }
    int status = 0;
    while (waitpid(_pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return _status;
        }
    }
    _reaped = true;
    // An exit with 3 gives 3; a death by SIGKILL (9) gives 128 + 9 = 137.
    _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return _status;
}

}  // namespace Testing
