/*
 * Notes the first quit signal in a flag that PendingQuitSignal reads, and lets a second one take
 * its default action.
 */
#include "engine/app/RunSignals.h"

#include <signal.h>

namespace engine {

namespace {

volatile sig_atomic_t gPendingSignal = 0;

void OnQuitSignal(int signal) {
    if (gPendingSignal != 0) {
        // Asked twice: the default action ends the process now.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The signal is blocked while its own handler runs, so the raised one strikes on this
        // return.
        return;
    }
    gPendingSignal = signal;
}

}  // namespace

void InstallRunSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Lets interrupted system calls resume where they can, instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

int PendingQuitSignal() {
    return gPendingSignal;
}

}  // namespace engine
