// Inside the console: raw output and the character set, shared by writing and reading.
#pragma once

#include <cstddef>

// Writes all of data to the standard output; a failure ends the run (console write site).
void ConsoleWrite(const char* data, size_t length);
// True when typed text is taken as UTF-8, so that one character may span several bytes.
bool ConsoleUtf8();
// Writes again what the console has shown since it last cleared the screen, when the terminal
// was used by others meanwhile; false when that is not known (never cleared, too long kept).
bool RedrawConsole();
