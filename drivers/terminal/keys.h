// Keys read from the terminal itself, when the console's input is not the terminal.
#pragma once

#include "driver_abi.h"

#include <cstddef>

// Not a key of the interface: the terminal's suspend character (VSUSP, Ctrl-Z) was typed.
constexpr int32_t TerminalKeySuspend = -1;

// Takes the next key from the bytes of one read; consumed tells how many it used (0: none
// left). Escape sequences of cursor and function keys are swallowed whole. suspend is the
// byte that stops the program (TerminalKeySuspend), or -1 for none.
bool NextTerminalKey(const char* bytes, size_t length, size_t& consumed, DriverKeyEvent& key,
                     int suspend);
