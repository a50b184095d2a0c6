// What must be put back on every way out: normal end, run-time error, Ctrl-C, fatal signals.
#pragma once

// Registers fn to run once at the end; fn must use only async-signal-safe calls. Given
// takeAgain, fn puts the terminal back and runs also each time the program is stopped from
// outside (SIGTSTP), and takeAgain (async-signal-safe too) runs when it continues (SIGCONT).
void AddCleanup(void (*fn)(), void (*takeAgain)() = nullptr);
// Runs every registered clean-up once, the last registered first.
void RunCleanups();
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT (abort, an exception nobody catches): run the
// clean-ups, then end as the signal would.
// SIGTSTP: run the terminal's clean-ups, then stop; SIGCONT: take the terminal again. A
// blocked read or wait then ends in EINTR, for its reader to draw again what was shown.
void InstallSignalCleanups();
// True when the program may take the terminal fd again: it is in the terminal's foreground,
// or fd is no controlling terminal at all.
bool InForeground(int fd);
