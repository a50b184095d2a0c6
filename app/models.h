// The run with arguments: each model read, drawn and shown, written or described in turn.
#pragma once

#include "exact_model.h"
#include "options.h"

#include <string>
#include <vector>

// Runs every model of options in order. Returns 0 when all succeeded, else the exit code of
// the first that failed; a failed model's report is written before the next starts. Ctrl-C
// and a display that cannot start end the run at once (QuietExit).
int RunModels(const Options& options);

// Model index of options read (or its solid built) and drawn on the surface as the run draws
// it, its letters and exact section too, and left there with the surface, its recording (when
// options' output records) and the section's tables for the caller. Returns the exact places
// of ProblemPoints. Raises what the reader and the steps raise.
std::vector<SurdPoint> DrawOneModel(const Options& options, int index, const std::string& label);
