// Reading a typed line while the picture is shown.
#pragma once

#include "line_edit.h"

#include <string>

struct LineEdit;

// Reads one line as ReadLine does, but while the graphics are on the display's keys count
// too, echoed on the console; closing the window ends the line. With the graphics off it is
// ReadLine. Ctrl-C, typed or pressed in the window, ends the run with 255. The line is echoed
// by echo (with the graphics off, as ReadLine echoes).
std::string ReadGraphLine(EchoRule echo = EchoAlways);
struct GraphKey;

// What a wait for a line while the picture is shown does with what does not end it.
struct GraphLineKeys {
    void (*Start)(LineEdit& line); // once the line's echo row is known; may be null
    // A byte typed on the terminal (EndOfData at its end); true when it ended the line.
    bool (*TerminalByte)(LineEdit& line, int byte);
    // A character, an arrow, Backspace or Esc from the display.
    void (*DisplayKey)(LineEdit& line, const GraphKey& key);
};
// The line typed on the console or in the display while the picture is shown, for
// EditLine: Enter or the window's close ends it, Ctrl-C ends the run with 255, a lost display
// with ExitFailed; a pipe's bytes are taken as typed, and once it ends only the display.
std::string WaitGraphLine(LineEdit& line, bool terminal, const GraphLineKeys& keys);

// The display went away while the picture waited: the line's end echoed, the run ends with
// ExitFailed and one line on the standard error. Closing the window is no such end.
[[noreturn]] void DisplayLost(LineEdit& line);
