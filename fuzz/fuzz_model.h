// Handing fuzz input to the reader as the model file, and the checks every target shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Puts the bytes into an in-memory file and returns a path that opens it from its start.
std::string ModelPathFor(const uint8_t* data, size_t size);

// True for the codes a model file may end the run with: malformed number, bad vertex count,
// number range, rounding range. Anything else (a file error, division by zero) is a fault.
bool ExpectedRunError(int code);

// Every value the reader or the arithmetic produced must be a well-formed Real, and the
// section count must lie within its table.
void CheckValues();

// Stops the run so that the fuzzer records the input as a finding.
[[noreturn]] void Finding(const char* what);
