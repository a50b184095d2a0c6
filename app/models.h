// The run with arguments: each model read, drawn and shown, written or described in turn.
#pragma once

#include "options.h"

// Runs every model of options in order. Returns 0 when all succeeded, else the exit code of
// the first that failed; a failed model's report is written before the next starts. Ctrl-C
// and a display that cannot start end the run at once (QuietExit).
int RunModels(const Options& options);
