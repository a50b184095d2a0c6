#include "cleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int MaxCleanups = 16;
void (*Cleanups[MaxCleanups])();
void (*TakeAgain[MaxCleanups])();
std::atomic<int> CleanupCount{0};
// Set by the first RunCleanups; a signal arriving during or after it finds it set.
std::atomic<bool> CleanupsRun{false};

// SIGABRT: abort(), an assertion, and std::terminate for an exception nobody catches.
constexpr int CleanupSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT};

void EndBySignal(int sig) {
    RunCleanups();
    // SA_RESETHAND has put back the default action and SA_NODEFER left the signal
    // unblocked, so this ends the process as the signal would have.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The terminal as the shell expects it while the program is stopped; SIGSTOP stops even a
// process group the shell no longer watches, where SIGTSTP would be dropped.
void StopBySignal(int) {
    int saved = errno;
    if (!CleanupsRun.load())
        for (int i = CleanupCount.load() - 1; i >= 0; --i)
            if (TakeAgain[i] != nullptr) Cleanups[i]();
    // A continue that came while the terminal was given back waits, blocked, for this handler
    // to end; it takes the terminal again then, and there is nothing left to stop for.
    sigset_t pending;
    if (sigpending(&pending) != 0 || !sigismember(&pending, SIGCONT)) raise(SIGSTOP);
    errno = saved;
}

// Each taker checks for itself that the program is in the foreground again: continued in the
// background, it waits for the next SIGCONT.
void ContinueBySignal(int) {
    int saved = errno;
    if (!CleanupsRun.load())
        for (int i = 0; i < CleanupCount.load(); ++i)
            if (TakeAgain[i] != nullptr) TakeAgain[i]();
    errno = saved;
}

} // namespace

void AddCleanup(void (*fn)(), void (*takeAgain)()) {
    int n = CleanupCount.load();
    // The table is sized for the few layers that put something back; a full table is a
    // programming error that must not overrun it.
    if (fn == nullptr || n >= MaxCleanups) return;
    Cleanups[n] = fn;
    TakeAgain[n] = takeAgain;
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

    struct sigaction stop = {};
    stop.sa_handler = StopBySignal;
    // No SA_RESTART: a blocked read comes back, so that the reader draws its line again.
    sigemptyset(&stop.sa_mask);
    for (int other : CleanupSignals) sigaddset(&stop.sa_mask, other);
    // Each waits for the other to end: a continue in the middle of giving the terminal back
    // would take it again by halves, and a stop in the middle of taking it leave it taken.
    sigaddset(&stop.sa_mask, SIGCONT);
    sigaction(SIGTSTP, &stop, nullptr);
    sigdelset(&stop.sa_mask, SIGCONT);
    sigaddset(&stop.sa_mask, SIGTSTP);
    stop.sa_handler = ContinueBySignal;
    sigaction(SIGCONT, &stop, nullptr);
}

bool InForeground(int fd) {
    pid_t group = tcgetpgrp(fd);
    return group < 0 || group == getpgrp();
}
