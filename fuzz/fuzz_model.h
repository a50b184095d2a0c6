// The skeleton every fuzz target shares: the bytes as the model file, a fresh run, the expected
// run-time errors, and the checks on the values; each target says only what it runs and checks.
#pragma once

#include "steps.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzTarget {
    // The steps after the model file is open and its vertex count read.
    void (*Steps)(::Run& run);
    // The run-time errors a model file may end these steps with.
    bool (*Expected)(int code);
    // The finding when another one ends them.
    const char* Unexpected;
    // The target's own checks once the file is closed; complete when Run ended normally.
    void (*Check)(const ::Run& run, bool complete);
};

// Starts from a new run and the state of a fresh process, opens the bytes as the model file, reads
// its vertex count and runs the target; then CheckValues, the target's checks, and the surface
// closed. Returns 0, as libFuzzer wants; a finding aborts.
int RunFuzzTarget(const FuzzTarget& target, const uint8_t* data, size_t size);

// Puts the bytes into an in-memory file and returns a path that opens it from its start.
std::string ModelPathFor(const uint8_t* data, size_t size);

// True for the codes a model file may end the run with: malformed number, bad vertex count,
// number range, rounding range. Anything else (a file error, division by zero) is a fault.
bool ExpectedRunError(int code);

// Every value the reader or the arithmetic produced must be a well-formed Real, and the
// section count must lie within its table.
void CheckValues(const Run& run);

// Stops the run so that the fuzzer records the input as a finding.
[[noreturn]] void Finding(const char* what);
