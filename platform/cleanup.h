// What must be put back on every way out: normal end, run-time error, Ctrl-C, fatal signals.
#pragma once

// Registers fn to run once at the end; fn must use only async-signal-safe calls.
void AddCleanup(void (*fn)());
// Runs every registered clean-up once, the last registered first.
void RunCleanups();
// SIGTERM, SIGHUP, SIGINT, SIGQUIT: run the clean-ups, then end as the signal would.
void InstallSignalCleanups();
