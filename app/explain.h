// What a run-time error means, in one Russian line for a person: the report line on the
// standard output keeps only the code and the location.
#pragma once

#include "model.h"
#include "runerror.h"

#include <string>

// The explanation of error, from what the reader, the files and the steps recorded when it
// was raised: the path and the reason it could not be opened or read, the line, column,
// value and text of a malformed number with the likely mistake, the vertex count and its
// range, the step and the vertex or point of an overflow (of model, the run's). UTF-8, no line
// end.
std::string RunErrorExplanation(const RuntimeError& error, const Model& model);

// When the model's data ended before its last value: the line that says so, with how many
// values were read of how many and where the end was; else empty. UTF-8, no line end.
std::string EarlyEndText(const Model& model);

// Writes the explanation to the standard error as one line; with a name (several models in
// one run) the line starts "name: ". Call it after the clean-ups and the report.
void ExplainRunError(const RuntimeError& error, const Model& model, const std::string& name = "");
