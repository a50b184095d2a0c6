#include "cleanup.h"

#include <atomic>
#include <csignal>

namespace {

constexpr int MaxCleanups = 16;
void (*Cleanups[MaxCleanups])();
std::atomic<int> CleanupCount{0};
// Set by the first RunCleanups; a signal arriving during or after it finds it set.
std::atomic<bool> CleanupsRun{false};

constexpr int CleanupSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void EndBySignal(int sig) {
    RunCleanups();
    // SA_RESETHAND has put back the default action and SA_NODEFER left the signal
    // unblocked, so this ends the process as the signal would have.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void AddCleanup(void (*fn)()) {
    int n = CleanupCount.load();
    // The table is sized for the few layers that put something back; a full table is a
    // programming error that must not overrun it.
    if (fn == nullptr || n >= MaxCleanups) return;
    Cleanups[n] = fn;
    CleanupCount.store(n + 1);
}

void RunCleanups() {
    if (CleanupsRun.exchange(true)) return;
    for (int i = CleanupCount.load() - 1; i >= 0; --i) Cleanups[i]();
}

void InstallSignalCleanups() {
    for (int sig : CleanupSignals) {
        struct sigaction action = {};
        action.sa_handler = EndBySignal;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        // While one of them runs the clean-ups, the others wait; the signal itself stays
        // unblocked so that raising it again ends the process at once.
        sigemptyset(&action.sa_mask);
        for (int other : CleanupSignals)
            if (other != sig) sigaddset(&action.sa_mask, other);
        sigaction(sig, &action, nullptr);
    }
}
