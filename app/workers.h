// A batch of models on worker processes, each model's output written in the models' order.
#pragma once

#include "options.h"

#include <functional>
#include <string>
#include <vector>

// True when the standard error is a terminal, where a batch shows how far it has come.
bool BatchProgressWanted();

// "what: done из count" on the standard error in place of the count shown before; call it
// only where BatchProgressWanted. Erased by EraseDoneCount, which is async-signal-safe: a
// clean-up too.
void ShowDoneCount(const char* what, int done, int count);
void EraseDoneCount();

// What the batch does with one model: Run runs it and gives its exit code; Lost reports a model
// whose worker was killed before it was done (why, in Russian; wrote: whether the worker's output
// for it reached the standard output) and gives its code.
struct BatchSteps {
    std::function<int(const Options& options, int index)> Run;
    std::function<int(const Options& options, int index, const std::string& why, bool wrote)> Lost;
};

// Runs every model by steps.Run in options.Jobs worker processes (fewer when there are fewer
// models, or when no more can be started), the models of one group (groups[i], the first model
// of model i's group) in one worker in their order. Each model's standard output and error are
// written once it and every model before it are done, so the output is that of one process
// running them in turn; on a terminal the standard error shows the models done meanwhile. A
// worker killed by a signal loses only the model it was on (steps.Lost); models that no worker
// is left to take run in this process. A worker that ends by itself (a closed output, Ctrl-C)
// ends the run with its code once the models before are written. Returns the first failing
// model's code.
int RunInWorkers(const Options& options, const std::vector<int>& groups, const BatchSteps& steps);
