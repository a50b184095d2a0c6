// A batch of models on worker processes, each model's output written in the models' order.
#pragma once

#include "options.h"

#include <vector>

// True when the standard error is a terminal, where a batch shows how far it has come.
bool BatchProgressWanted();

// Runs every model by run(options, index) in options.Jobs worker processes (fewer when there
// are fewer models), the models of one group (groups[i], the first model of model i's group)
// in one worker in their order. Each model's standard output and error are written once it
// and every model before it are done, so the output is that of one process running them in
// turn; on a terminal the standard error shows the models done meanwhile. Returns the first
// failing model's code.
int RunInWorkers(const Options& options, const std::vector<int>& groups,
                 int (*run)(const Options&, int));
