// What the run says when it ends early: the graphics that would not start, the report line.
#pragma once

#include "runerror.h"

#include <cstdint>
#include <string>

// Why the graphics could not start, in one line.
std::string GraphFailureText(int16_t status);

// Starts the display through the driver directory; when it cannot start, runs the clean-ups,
// says why on the standard error and ends the run with ExitFailed.
void StartDisplay();

// The report line on the standard output; call it after the clean-ups, so that it stays
// readable on the console.
void WriteReport(const RuntimeError& error);
