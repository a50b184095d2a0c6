// The text console: clearing the screen, writing lines, reading a typed line.
#pragma once

#include <string>

// Clears the terminal and homes the cursor; writes nothing when output is not a terminal, or
// is one that takes no escapes (TERM unset or dumb).
void ClrScr();
// Writes UTF-8 text in the user's character set, then CR LF.
void WriteLine(const std::string& text);
// Writes UTF-8 text in the user's character set to the standard output, its line ends as given.
void WriteText(const std::string& text);
// Writes UTF-8 text to the standard output as it is (data for programs).
void WriteUtf8(const std::string& text);
// Writes UTF-8 text in the user's character set, then LF, to the standard error; a failure
// to write it is ignored (the run is ending).
void WriteErrorLine(const std::string& text);
// Writes UTF-8 text in the user's character set to the standard error as it is, with no line
// end (a line redrawn in place); a failure to write it is ignored.
void WriteErrorText(const std::string& text);
// Reads one line, whole (line end consumed). Echo and editing on a terminal.
// Ctrl-C ends the run with 255.
std::string ReadLine();
