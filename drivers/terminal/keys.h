// Keys read from the terminal itself, when the console's input is not the terminal.
#pragma once

#include "driver_abi.h"

#include <cstddef>

// Takes the next key from the bytes of one read; consumed tells how many it used (0: none
// left). Escape sequences of cursor and function keys are swallowed whole.
bool NextTerminalKey(const char* bytes, size_t length, size_t& consumed, DriverKeyEvent& key);
