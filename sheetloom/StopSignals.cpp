/*
 * Blocks three stop signals for the calling thread while the object lives, leaving them pending
 * for polling; destruction restores the saved mask.
 */
#include "sheetloom/StopSignals.h"

#include <pthread.h>

#include <initializer_list>

namespace Sheetloom {
namespace {

sigset_t Held() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

StopSignals::StopSignals() {
    const sigset_t held = Held();
    pthread_sigmask(SIG_BLOCK, &held, &_previous);
}

StopSignals::~StopSignals() {
    // Restoring the whole mask keeps blocked whatever was blocked before.
    pthread_sigmask(SIG_SETMASK, &_previous, nullptr);
}

int StopSignals::Pending() const {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    // Checked in this order, not by arrival; looking leaves the signal pending.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (sigismember(&pending, signal) == 1) {
            return signal;
        }
    }
    return 0;
}

}  // namespace Sheetloom
